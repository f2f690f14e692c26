// A vocabulary's lookups both ways and its combo, one table of cases.
#include "presentation/qt/widgets/code_labels.h"
#include "support/ui_app.h"

#include <QComboBox>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using erp::presentation::CodeLabels;

const CodeLabels& statuses()
{
    static const CodeLabels labels {
        { "open", "Açık" },
        { QStringLiteral("closed"), QStringLiteral("Kapandı") },
        { "", "Boş" },
    };
    return labels;
}

TEST(CodeLabelsTest, LooksUpCodesAndLabels)
{
    const struct {
        const char* code;
        const char* label; // label_of
        const char* or_none; // label_or with an empty fallback
    } cases[] = {
        { "open", "Açık", "Açık" },
        { "closed", "Kapandı", "Kapandı" },
        { "", "Boş", "Boş" },
        { "Open", "Open", "" }, // codes are matched exactly
        { "lost", "lost", "" },
    };
    for (const auto& c : cases) {
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(statuses().label_of(code), QString::fromUtf8(c.label)) << c.code;
        EXPECT_EQ(statuses().label_or(code, QString()), QString::fromUtf8(c.or_none)) << c.code;
        EXPECT_EQ(statuses().contains(code), *c.or_none != '\0') << c.code;
    }
    EXPECT_EQ(statuses().code_of(QStringLiteral("Kapandı")), QStringLiteral("closed"));
    EXPECT_TRUE(statuses().code_of(QStringLiteral("Açık ")).isNull());
}

TEST(CodeLabelsTest, FillsACombo)
{
    erp::testing::ui_app();
    QComboBox combo;
    combo.addItem(QStringLiteral("Tümü"), QString());
    statuses().fill_combo(&combo);
    ASSERT_EQ(combo.count(), 4);
    const char* expected[][2] = { { "Açık", "open" }, { "Kapandı", "closed" }, { "Boş", "" } };
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(combo.itemText(index + 1), QString::fromUtf8(expected[index][0]));
        EXPECT_EQ(combo.itemData(index + 1).toString(), QString::fromUtf8(expected[index][1]));
    }
}

// A picked vocabulary keeps the order asked for and leaves out what it does not know; the
// currency lists name each currency once, the lira as the dialog writes it.
TEST(CodeLabelsTest, PicksEntriesInTheOrderAsked)
{
    const auto entries = [](const CodeLabels& labels) {
        QStringList texts;
        for (const CodeLabels::Entry& entry : labels) {
            texts.append(entry.code + "=" + entry.label);
        }
        return texts;
    };
    EXPECT_EQ(entries(statuses().only({ "closed", "missing", "open" })),
        (QStringList { "closed=Kapandı", "open=Açık" }));
    EXPECT_EQ(entries(erp::presentation::currency_labels({ "XAU", "TRY", "GBP" })),
        (QStringList { "XAU=Altın (Gram)", "TRY=Türk Lirası (TL)", "GBP=İngiliz Sterlini (GBP)" }));
    EXPECT_EQ(entries(erp::presentation::currency_labels({ "TRY", "USD" }, "Türk Lirası (TRY)")),
        (QStringList { "TRY=Türk Lirası (TRY)", "USD=Amerikan Doları (USD)" }));
}

} // namespace
