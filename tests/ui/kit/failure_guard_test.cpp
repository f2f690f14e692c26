// One guard for every call a screen makes: which box a failure gives.
#include "core/exceptions.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "support/screen_harness.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace erp::presentation;
using erp::testing::ScriptedDialogService;

TEST(FailureGuardTest, EachFailureGivesItsBox)
{
    // Qt needs its application object before the first widget is made, so this stands before
    // parent.
    erp::testing::ui_app();
    QWidget parent;
    // The same std::runtime_error gives no box under quiet, a heading and a new line under read,
    // and a fixed lead under operation. A ValidationError is shown as a warning even under quiet.
    // An int has no message to show, so throwing 7 gives "bilinmeyen hata".
    const struct {
        Failure failure;
        std::function<void()> call;
        const char* shown; // "kind|title|text", empty for nothing
        // What guarded returns: true for the last row, whose call finishes without throwing, and
        // false for the rest, the silent one included.
        bool through = false;
    } cases[] = {
        { Failure::quiet("Kasa"),
            [] { throw erp::core::ValidationError("Tutar sıfırdan büyük olmalıdır."); },
            "warning|Kasa|Tutar sıfırdan büyük olmalıdır." },
        { Failure::quiet("Kasa"), [] { throw std::runtime_error("kopuk"); }, "" },
        { Failure::read("Kasa", "Kasa kayıtları yüklenemedi:"),
            [] { throw std::runtime_error("kopuk"); },
            "critical|Kasa|Kasa kayıtları yüklenemedi:\nkopuk" },
        { Failure::operation("Ayarlar"), [] { throw std::runtime_error("kopuk"); },
            "critical|Ayarlar|İşlem tamamlanamadı: kopuk" },
        { Failure::operation("Ayarlar"), [] { throw 7; },
            "critical|Ayarlar|İşlem tamamlanamadı: bilinmeyen hata" },
        { Failure::operation("Ayarlar"),
            [] { throw erp::core::NotFoundError("Kayıt bulunamadı."); },
            "warning|Ayarlar|Kayıt bulunamadı." },
        { Failure::operation("Ayarlar"), [] {}, "", true },
    };
    for (const auto& c : cases) {
        ScriptedDialogService boxes;
        const bool through = guarded(&parent, c.failure, c.call);
        // Joined without a separator, no box gives the empty text and two boxes would run together
        // into a text that matches no row.
        EXPECT_EQ(boxes.summaries().join(QString()), QString::fromUtf8(c.shown));
        EXPECT_EQ(through, c.through) << c.shown;
    }
}

} // namespace
