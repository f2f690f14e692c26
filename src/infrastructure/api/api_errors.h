#pragma once

#include "core/exceptions.h"

#include <QString>

namespace erp::infrastructure::api {

// A refusal of the central server, or a local file to upload that does not exist.
class ErpApiError : public core::ErpError {
public:
    using core::ErpError::ErpError;
};

// No token held, or the server answered 401 / 403.
class ErpApiAuthenticationError : public ErpApiError {
public:
    using ErpApiError::ErpApiError;
};

// The server cannot be reached, or a 2xx answer lacks what the operation needs.
class ErpApiUnavailableError : public ErpApiError {
public:
    using ErpApiError::ErpApiError;
};

// A request that changes data went out, but its answer never came whole (a time-out, a cut or
// unreadable answer): the server may or may not have carried it out.
class ErpApiOutcomeUnknownError : public ErpApiUnavailableError, public core::UnknownOutcome {
public:
    using ErpApiUnavailableError::ErpApiUnavailableError;
};

// The client's own sentences.
namespace texts {
inline const QString kHttpsRequired
    = QStringLiteral("Merkezi ERP API adresi HTTPS ile başlamalıdır.");
inline const QString kNoSession = QStringLiteral("Geçerli bir sunucu oturumu bulunamadı.");
inline const QString kUnreachable = QStringLiteral("Merkezi ERP sunucusuna ulaşılamıyor.");
inline const QString kOutcomeUnknown = QStringLiteral("Merkezi ERP sunucusunun yanıtı alınamadı; "
                                                      "işlemin kaydedilip kaydedilmediği bilinmiyor.");
inline const QString kCertificateRefused
    = QStringLiteral("Merkezi ERP sunucusunun sertifikası doğrulanamadı; bu bilgisayar sunucunun "
                     "sertifikasına güvenmediği için bağlantı kurulmadı.");
inline const QString kLoginRefused = QStringLiteral("Giriş bilgileri doğrulanamadı.");
inline const QString kSessionEnded
    = QStringLiteral("Oturumunuz sona erdi. Lütfen tekrar giriş yapın.");
inline const QString kRequestFailed = QStringLiteral("Merkezi ERP isteği tamamlanamadı.");
inline const QString kUnreadableAnswer = QStringLiteral("Sunucu yanıtı okunamadı.");
inline const QString kInvalidAnswer = QStringLiteral("Sunucu yanıtı geçersiz.");
inline const QString kLoginAnswerIncomplete = QStringLiteral("Merkezi ERP oturum yanıtı eksik.");
inline const QString kCompanyListInvalid = QStringLiteral("Merkezi ERP şirket listesi geçersiz.");
inline const QString kSessionInfoInvalid = QStringLiteral("Merkezi ERP oturum bilgisi geçersiz.");
inline const QString kDateInvalid = QStringLiteral("Merkezi ERP tarih bilgisi geçersiz.");
inline const QString kAnswerTooLarge
    = QStringLiteral("Merkezi ERP yanıtı izin verilen boyutu aşıyor.");
} // namespace texts

} // namespace erp::infrastructure::api
