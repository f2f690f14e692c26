/*
 * Moves documents through the API client and the curl transport over real HTTPS, to a TLS test
 * server run by the test itself. Each test wraps its scripted reply in `login_or`, so that the
 * login succeeds first and the reply under test meets the transfer that follows. The recorded
 * requests therefore start with the login at index 0 and hold the first transfer at index 1. The
 * tests then compare the raw request text, the outcome text and the bytes on disk. The fixture
 * owns the certificates and the temporary folder, which outlive the servers and clients made in a
 * test.
 */
#include "api_outcome.h"
#include "infrastructure/api/curl_transport.h"
#include "infrastructure/api/erp_api_client.h"
#include "tls_test_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace erp::testing {
namespace {

using namespace infrastructure::api;

// The JSON replies repeat this id as text, so a change here must be made there too.
const char* const kDocumentId = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
const char* const kMissingId = "00000000-0000-0000-0000-000000000404";

bool has_line(const std::string& request, const std::string& line)
{
    // The line breaks on both sides make this a match of a whole header line: "Content-Length: 30"
    // is not found in "Content-Length: 307200". The case of the header name counts as well.
    return request.find("\r\n" + line + "\r\n") != std::string::npos;
}

std::string body_of(const std::string& request)
{
    // Cuts at the first blank line, so a body that holds blank lines itself stays whole. The
    // request must contain one: npos + 4 would wrap round to 3.
    return request.substr(request.find("\r\n\r\n") + 4);
}

QByteArray binary_content()
{
    // 300 KiB is 307200 bytes, the size the JSON replies state. As 13 is odd, i * 13 runs through
    // all 256 byte values in each block of 256, zero and line breaks among them, so a transfer
    // that treats the content as text would show.
    QByteArray content(300 * 1024, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 13);
    return content;
}

class DocumentHttpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no server is started with
        // unusable certificates.
        ASSERT_TRUE(certificates.ok()) << "openssl could not make the certificates";
        ASSERT_TRUE(folder.isValid());
    }

    // A client logged in through `server`, whose first answer must be the login's.
    std::unique_ptr<ErpApiClient> logged_in(const TlsTestServer& server, double timeout = 5.0) const
    {
        // The JSON transport is left empty and the curl transport given instead, with the test
        // authority's file so that the server's certificate can be verified.
        auto client = std::make_unique<ErpApiClient>(QString::fromStdString(server.url("/merkez")),
            timeout, JsonTransport {},
            std::make_shared<CurlTransport>(QString::fromStdString(certificates.ca_file())));
        client->login(QStringLiteral("ayse"), QStringLiteral("p"));
        return client;
    }

    static std::optional<std::string> login_or(
        const std::string& request, std::optional<std::string> answer)
    {
        // The space after the path ends the match there, so a longer path is not taken for the
        // login. Any other request gets `answer` unchanged, and that includes nullopt, which means
        // no reply at all.
        if (request.starts_with("POST /merkez/v1/auth/login "))
            return TlsTestServer::response(200, "OK", R"({"access_token": "tok-9"})");
        return answer;
    }

    TestCertificates certificates;
    QTemporaryDir folder;
};

TEST_F(DocumentHttpsTest, UploadCarriesTheWholeFileAndItsEncodedName)
{
    const QByteArray content = binary_content();
    // The spaces, the dotless i and the ö are there to show how the name is encoded in a header.
    const QString source = folder.filePath(QStringLiteral("Aylık rapor ö.bin"));
    {
        // The scope closes the file, which flushes it, before the upload opens it by name.
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    TlsTestServer server(certificates, [](const std::string& request) {
        return login_or(request,
            TlsTestServer::response(
                201, "Created", R"({"id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab",
                    "original_name": "Ayl\u0131k rapor \u00f6.bin", "mime_type": "application/octet-stream",
                    "size_bytes": 307200, "storage_path": null, "document_type": "s\u00f6zle\u015fme",
                    "description": "Mart 2025", "created_at": "2025-03-01T09:30:00+03:00"})"));
    });
    auto client = logged_in(server);
    const backoffice::DocumentSummary document = client->upload_document(
        { source, QStringLiteral("sözleşme"), QStringLiteral("Mart 2025") });
    // The null storage path is expected as an empty string, and the time keeps its own offset of 3
    // x 3600 seconds instead of being turned into UTC.
    EXPECT_EQ(document,
        (backoffice::DocumentSummary { QUuid::fromString(QLatin1String(kDocumentId)),
            "Aylık rapor ö.bin", "application/octet-stream", 307200, "", QStringLiteral("sözleşme"),
            QStringLiteral("Mart 2025"),
            QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::OffsetFromUTC, 3 * 3600) }));

    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    const std::string& upload = requests[1];
    EXPECT_TRUE(upload.starts_with("POST /merkez/v1/documents HTTP/1.1\r\n")) << upload;
    EXPECT_TRUE(has_line(upload, "Authorization: Bearer tok-9"));
    EXPECT_TRUE(has_line(upload, "Content-Type: application/octet-stream"));
    EXPECT_TRUE(has_line(upload, "Accept: application/json"));
    // Header values are percent-encoded UTF-8: a space becomes %20 and not a plus sign, the
    // dotless i becomes %C4%B1 and ö becomes %C3%B6.
    EXPECT_TRUE(has_line(upload, "X-Filename: Ayl%C4%B1k%20rapor%20%C3%B6.bin")) << upload;
    EXPECT_TRUE(has_line(upload, "X-Document-Type: s%C3%B6zle%C5%9Fme"));
    EXPECT_TRUE(has_line(upload, "X-Description: Mart%202025"));
    EXPECT_TRUE(has_line(upload, "Content-Length: " + std::to_string(content.size())));
    EXPECT_EQ(body_of(upload), content.toStdString());
}

TEST_F(DocumentHttpsTest, DownloadWritesTheBodyAsItCame)
{
    const QByteArray content = binary_content();
    TlsTestServer server(certificates, [&](const std::string& request) {
        // The missing id selects the refusal. The space after "/content" is the one before the
        // HTTP version, so the path has to end there.
        if (request.find(std::string(kMissingId) + "/content ") != std::string::npos)
            return login_or(
                request, TlsTestServer::response(404, "Not Found", R"({"detail": "Belge yok."})"));
        return login_or(request,
            TlsTestServer::response(
                200, "OK", content.toStdString(), "Content-Type: application/octet-stream\r\n"));
    });
    auto client = logged_in(server);
    // The subfolder is not created here, so the download has to make it before it can write.
    const QString destination = folder.filePath(QStringLiteral("VelkordinERP/rapor.bin"));
    EXPECT_EQ(client->download_document(QUuid::fromString(QLatin1String(kDocumentId)), destination),
        destination);
    QFile written(destination);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), content);

    // This copy is taken before the second download below, which is why it holds just the login
    // and one GET.
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].starts_with(
        std::string("GET /merkez/v1/documents/") + kDocumentId + "/content HTTP/1.1\r\n"))
        << requests[1];
    EXPECT_TRUE(has_line(requests[1], "Authorization: Bearer tok-9"));
    EXPECT_EQ(body_of(requests[1]), "");

    // A refusal writes nothing.
    const QString refused = folder.filePath(QStringLiteral("VelkordinERP/yok.bin"));
    // The server's own detail text must reach the caller, even though a good answer to the same
    // call is raw bytes and not JSON.
    EXPECT_EQ(api_outcome([&] {
        client->download_document(QUuid::fromString(QLatin1String(kMissingId)), refused);
    }),
        "refused: Belge yok.");
    EXPECT_FALSE(QFile::exists(refused));
}

TEST_F(DocumentHttpsTest, ADownloadTimedOutHasItsOwnTextAndWritesNothing)
{
    TlsTestServer server(certificates, [](const std::string& request) {
        return login_or(request, std::nullopt); // silent until the client gives up
    });
    // The one-second limit keeps the wait short. It covers the login too, which is answered at
    // once.
    auto client = logged_in(server, 1.0);
    const QString destination = folder.filePath(QStringLiteral("sessiz.bin"));
    // The text names the document server, unlike the general one for an unreachable ERP server.
    EXPECT_EQ(api_outcome([&] {
        client->download_document(QUuid::fromString(QLatin1String(kDocumentId)), destination);
    }),
        "unavailable: Belge sunucusuna ulaşılamıyor.");
    EXPECT_FALSE(QFile::exists(destination));
    // Silence says nothing about the token, so the session must survive it.
    EXPECT_TRUE(client->has_session());
}

TEST_F(DocumentHttpsTest, ADownloadCutOffOrTooLargeLeavesTheFileThereAsItWas)
{
    // Exactly the answer limit given to the client below, so anything wrapped around it goes over.
    const std::string content(4096, 'x');
    struct Row {
        const char* name;
        std::string reply;
        const char* outcome;
    };
    // Two limits are at work. 104857601 is 100 MiB plus one byte, too much for a file, and the
    // declared length alone is enough to refuse it. The last row is an error answer, held to the
    // smaller limit of 4096: its detail wrapper adds 14 bytes, which makes 4110.
    const Row rows[] = {
        { "head cut after the status line", "HTTP/1.1 200 OK\r\n",
            "unavailable: Belge sunucusuna ulaşılamıyor." },
        { "head cut in a header", "HTTP/1.1 200 OK\r\nContent-Length: 4096\r\nContent-Ty",
            "unavailable: Belge sunucusuna ulaşılamıyor." },
        { "body shorter than declared",
            "HTTP/1.1 200 OK\r\nContent-Length: 4096\r\n\r\n" + content.substr(0, 1000),
            "unavailable: Belge sunucusuna ulaşılamıyor." },
        { "declared beyond the archive's limit of a file",
            "HTTP/1.1 200 OK\r\nContent-Length: 104857601\r\n\r\n" + content,
            "unavailable: Merkezi ERP yanıtı izin verilen boyutu aşıyor." },
        { "refusal beyond the limit",
            TlsTestServer::response(404, "Not Found", R"({"detail": ")" + content + R"("})"),
            "unavailable: Merkezi ERP yanıtı izin verilen boyutu aşıyor." },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh folder for each row, so the listing at the end cannot show files left by an
        // earlier one.
        QTemporaryDir copies;
        const QString destination = copies.filePath(QStringLiteral("rapor.pdf"));
        {
            QFile existing(destination);
            ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
            existing.write("eski");
        }
        TlsTestServer server(
            certificates, [&](const std::string& request) { return login_or(request, row.reply); });
        // The cut replies promise more than they send. Closing the connection ends them at once;
        // otherwise the client would wait for its time-out and the row would test something else.
        server.close_after_reply();
        // Built by hand because `logged_in` has no parameter for the answer limit, the last
        // argument here.
        auto client = std::make_unique<ErpApiClient>(QString::fromStdString(server.url("/merkez")),
            5.0, JsonTransport {},
            std::make_shared<CurlTransport>(QString::fromStdString(certificates.ca_file())), 4096);
        client->login(QStringLiteral("ayse"), QStringLiteral("p"));
        EXPECT_EQ(api_outcome([&] {
            client->download_document(QUuid::fromString(QLatin1String(kDocumentId)), destination);
        }),
            row.outcome);
        QFile kept(destination);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The old content must survive, so the target may not be opened for writing until the new
        // body has arrived whole.
        EXPECT_EQ(kept.readAll(), QByteArray("eski"));
        // Hidden files are listed as well, so a temporary file with a leading dot would also be
        // found.
        EXPECT_EQ(QDir(copies.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { QStringLiteral("rapor.pdf") }); // no temporary file left behind
    }
}

TEST_F(DocumentHttpsTest, DocumentsGoBothWaysBeyondTheAnswerLimit)
{
    // A client that takes no answer beyond 4 KiB still moves a file of 300 KiB both ways: the
    // upload is read from the file as it goes, the download written to disk as it comes.
    const QByteArray content = binary_content();
    const QString source = folder.filePath(QStringLiteral("büyük.bin"));
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    TlsTestServer server(certificates, [&](const std::string& request) {
        if (request.starts_with("POST /merkez/v1/documents "))
            return login_or(request,
                TlsTestServer::response(201, "Created",
                    R"({"id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab", "original_name": "b.bin",
                        "mime_type": "application/octet-stream", "size_bytes": 307200,
                        "created_at": "2025-03-01T09:30:00Z"})"));
        // Reached by the download and also by the login, for which `login_or` puts the token in
        // place of the content.
        return login_or(request, TlsTestServer::response(200, "OK", content.toStdString()));
    });
    // The file is 75 times the limit of 4096, so a body held to the answer limit would fail here.
    ErpApiClient client(QString::fromStdString(server.url("/merkez")), 5.0, JsonTransport {},
        std::make_shared<CurlTransport>(QString::fromStdString(certificates.ca_file())), 4096);
    client.login(QStringLiteral("ayse"), QStringLiteral("p"));

    EXPECT_EQ(client.upload_document({ source, {}, {} }).size_bytes, 307200);
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(body_of(requests[1]), content.toStdString());

    const QString destination = folder.filePath(QStringLiteral("geri.bin"));
    client.download_document(QUuid::fromString(QLatin1String(kDocumentId)), destination);
    QFile written(destination);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), content);
}

TEST_F(DocumentHttpsTest, ACopyUnderAnOverlongNameIsWrittenUnderAShortenedOne)
{
    TlsTestServer server(certificates, [](const std::string& request) {
        return login_or(request, TlsTestServer::response(200, "OK", "içerik"));
    });
    auto client = logged_in(server);
    // Each ö takes two bytes in UTF-8, so this name is 604 bytes long, more than common file
    // systems allow for one name.
    const QString name = QString(300, QChar(0x00F6)) + QStringLiteral(".pdf");
    const QString copy = client->download_document_copy(
        QUuid::fromString(QLatin1String(kDocumentId)), name, folder.path());
    // 125 x 2 + 4 = 254 bytes fits the usual limit of 255, and one more ö would make 256. The cut
    // falls between characters and keeps the extension.
    EXPECT_EQ(QFileInfo(copy).fileName(), QString(125, QChar(0x00F6)) + QStringLiteral(".pdf"));
    QFile written(copy);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("içerik"));
}

} // namespace
} // namespace erp::testing
