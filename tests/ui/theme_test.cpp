#include "presentation/qt/theme_manager.h"
#include "presentation/qt/theme_style_sheet.h"
#include "presentation/qt/themes.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/widget_builders.h"
#include "support/screen_harness.h"
#include "support/ui_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace erp::presentation {
namespace {

struct Row {
    QString code;
    QString name;
    QString balance;
};

class ThemeTest : public ::testing::Test {
protected:
    ThemeTest() { testing::ui_app(); }
};

QStringList message_log;

void collect_messages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    message_log.append(message);
}

TEST_F(ThemeTest, StoredValuesMapToTheirDesign)
{
    struct Case {
        std::optional<QString> stored;
        Theme value;
        Theme design;
    };
    const Case cases[] = {
        { QStringLiteral("slate"), Theme::Slate, Theme::Minimal },
        { QStringLiteral("arctic"), Theme::Arctic, Theme::Corporate },
        { QStringLiteral("light"), Theme::Light, Theme::Corporate },
        { QStringLiteral("night_blue"), Theme::NightBlue, Theme::Modern },
        { QStringLiteral("sand"), Theme::Sand, Theme::Fintech },
        { QStringLiteral("dark"), Theme::Dark, Theme::Modern },
        { QStringLiteral("forest"), Theme::Forest, Theme::Fintech },
        { QStringLiteral("ocean"), Theme::Ocean, Theme::Modern },
        { QStringLiteral("purple"), Theme::Purple, Theme::Modern },
        { QStringLiteral("sunset"), Theme::Sunset, Theme::Fintech },
        { QStringLiteral("rose"), Theme::Rose, Theme::Fintech },
        { QStringLiteral("obsidian"), Theme::Obsidian, Theme::Modern },
        { QStringLiteral("corporate"), Theme::Corporate, Theme::Corporate },
        { QStringLiteral("modern"), Theme::Modern, Theme::Modern },
        { QStringLiteral("fintech"), Theme::Fintech, Theme::Fintech },
        { QStringLiteral("minimal"), Theme::Minimal, Theme::Minimal },
        { QString(), Theme::Light, Theme::Corporate },
        { std::nullopt, Theme::Light, Theme::Corporate },
        { QStringLiteral("blue"), Theme::Light, Theme::Corporate },
        { QStringLiteral("Modern"), Theme::Light, Theme::Corporate },
        { QStringLiteral(" slate"), Theme::Light, Theme::Corporate },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(theme_from_value(c.stored), c.value);
        EXPECT_EQ(design_theme_for(c.stored), c.design);
        EXPECT_EQ(design_theme_for(c.value), c.design);
    }
    EXPECT_EQ(theme_value(design_theme_for(QStringLiteral("rose"))), QStringLiteral("fintech"));
}

TEST_F(ThemeTest, SelectableThemesCarryTheirValuesAndLabels)
{
    QStringList shown;
    for (Theme theme : SELECTABLE_THEMES) {
        shown.append(theme_value(theme) + QLatin1Char('=') + theme_label(theme));
    }
    EXPECT_EQ(shown,
        QStringList({ QStringLiteral("corporate=Kurumsal Açık"),
            QStringLiteral("modern=Modern Koyu"), QStringLiteral("fintech=Atölye Sıcak"),
            QStringLiteral("minimal=Kontrol Kontrast") }));
    EXPECT_EQ(theme_label(Theme::NightBlue), QStringLiteral("Gece Mavisi (eski)"));
    EXPECT_EQ(theme_label(Theme::Sunset), QStringLiteral("Gün Batımı (eski)"));
    for (const auto& [theme, label] : THEME_LABELS) {
        EXPECT_EQ(parse_theme(theme_value(theme)), theme);
    }
}

TEST_F(ThemeTest, DesignRecordsHoldTheirValues)
{
    ASSERT_EQ(THEMES.size(), 4u);
    const ThemeDefinition& fintech = THEMES.at(QStringLiteral("fintech"));
    EXPECT_EQ(fintech.background, QStringLiteral("#FBF7F0"));
    EXPECT_EQ(fintech.accent, QStringLiteral("#B85B36"));
    EXPECT_EQ(fintech.profile, QStringLiteral("pos_inventory"));
    EXPECT_EQ(fintech.font_family, QStringLiteral("Aptos"));
    EXPECT_EQ(fintech.card_radius, 8);
    EXPECT_EQ(fintech.control_radius, 6);
    const ThemeDefinition& minimal = THEMES.at(QStringLiteral("minimal"));
    EXPECT_EQ(minimal.chart_palette,
        QStringList({ "#FFCC15", "#70E0AF", "#5B8CFF", "#FF7F8E", "#FFCB6B" }));
    EXPECT_EQ(minimal.text, QStringLiteral("#FFFFFF"));
    EXPECT_EQ(THEMES.at(QStringLiteral("modern")).text_secondary, QStringLiteral("#98A8C8"));
    EXPECT_EQ(THEMES.at(QStringLiteral("corporate")).border, QStringLiteral("#D9E2EC"));
    for (const auto& [name, record] : THEMES) {
        EXPECT_EQ(record.chart_palette.size(), 5) << name.toStdString();
        EXPECT_EQ(record.chart_palette.front(), record.accent) << name.toStdString();
    }
}

TEST_F(ThemeTest, StyleSheetOfEachDesignHoldsItsKeyRules)
{
    struct Case {
        const char* design;
        QStringList rules;
    };
    const Case cases[] = {
        { "corporate",
            { "QMainWindow, QDialog, QWidget { background: #F5F7FA; color: #172033; font-family: "
              "\"Segoe UI Variable\"; font-size: 10pt; }",
                "QPushButton#primary { background: #175CD3; border-color: #175CD3; color: #FFFFFF; "
                "font-weight: 700; }",
                "QPushButton:hover { background: rgba(23, 92, 211, 18); border-color: rgba(23, 92, "
                "211, 85); }",
                "QFrame#card, QFrame#metricCard", "border-radius: 12px; }",
                "stop: 0 #F63B79, stop: 0.52 #FF7B35, stop: 1 #F5C52E",
                "QFrame#wowPeriodCard[tone=\"saving\"]" } },
        { "modern",
            { "QFrame#workspaceTopbar { background: #0D1322; border-bottom: 1px solid #263552; }",
                "QLabel#processFlow { color: #F3F6FF; background: rgba(124, 92, 255, 26); border: "
                "1px "
                "solid rgba(124, 92, 255, 51); border-radius: 10px;",
                "QFrame#projectDay[active=\"true\"] { background: #7C5CFF; }",
                "QFrame#projectMeeting[tone=\"orange\"] { border-left: 3px solid #F8B84E; }" } },
        { "fintech",
            { "QPushButton#primary { background: #B85B36; border-color: #B85B36; color: #FFFFFF;",
                "QFrame#themeHero { background: #2F473D; border: none; border-radius: 12px; }",
                "QHeaderView::section { background: #F2E9DC; color: #624738; }",
                "QFrame#posQuickCard { background: #3B584B;", "font-family: \"Aptos\"" } },
        { "minimal",
            { "QPushButton#primary { background: #FFCC15; border-color: #FFCC15; color: #101114;",
                "QLabel#userChip { background: #FFCC15; color: #101114;",
                "QFrame#crmStatusPanel { border-top: 3px solid #5B8CFF; }",
                "QFrame#metricCard { border-radius: 3px; border: 1px solid #383D49; border-left: "
                "3px "
                "solid #FFCC15; }" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design);
        const QString qss = build_qss(THEMES.at(QString::fromLatin1(c.design)));
        EXPECT_FALSE(qss.contains(QStringLiteral("${")));
        for (const QString& rule : c.rules) {
            EXPECT_TRUE(qss.contains(rule)) << rule.toStdString();
        }
    }
    // Each design carries only its own profile rules.
    EXPECT_FALSE(build_qss(THEMES.at(QStringLiteral("corporate"))).contains("#posQuickCard"));
    EXPECT_FALSE(build_qss(THEMES.at(QStringLiteral("minimal"))).contains("#wowWallet"));
}

TEST_F(ThemeTest, AccentMustBeSixHexDigits)
{
    EXPECT_EQ(translucent_color(QStringLiteral("#B85B36"), 40), "rgba(184, 91, 54, 40)");
    EXPECT_EQ(translucent_color(QStringLiteral("ffcc15"), 85), "rgba(255, 204, 21, 85)");
    for (const QString& bad : { QStringLiteral("#12345"), QStringLiteral("red"),
             QStringLiteral("#1234567"), QString() }) {
        ThemeDefinition theme = THEMES.at(QStringLiteral("corporate"));
        theme.accent = bad;
        try {
            build_qss(theme);
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(
                QString::fromUtf8(error.what()), QStringLiteral("Geçersiz tema rengi: ") + bad);
        }
    }
}

TEST_F(ThemeTest, EveryStyleSheetParsesAndStylesPrimaryButtons)
{
    ThemeManager manager;
    for (const auto& [name, record] : THEMES) {
        SCOPED_TRACE(name.toStdString());
        message_log.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect_messages);
        manager.set_theme(name);
        QPushButton button(QStringLiteral("Kaydet"));
        button.setObjectName(QStringLiteral("primary"));
        button.ensurePolished();
        qInstallMessageHandler(previous);
        EXPECT_TRUE(message_log.isEmpty()) << message_log.join('\n').toStdString();
        const QString on_accent = name == QLatin1String("minimal") ? "#101114" : "#FFFFFF";
        EXPECT_EQ(button.palette().color(QPalette::ButtonText), QColor(on_accent));
        EXPECT_EQ(button.palette().color(QPalette::Button), QColor(record.accent));
    }
}

// A disabled button or field looks disabled: its fill is not that of the enabled one.
TEST_F(ThemeTest, DisabledButtonsAndFieldsLookDisabledInEveryDesign)
{
    ThemeManager manager;
    const auto fill = [](QWidget& widget, bool enabled) {
        widget.setEnabled(enabled);
        widget.resize(160, 40);
        widget.ensurePolished();
        return erp::testing::pixel_at(widget, QPoint(6, 20));
    };
    for (const auto& [design, record] : THEMES) {
        SCOPED_TRACE(design.toStdString());
        manager.set_theme(design);
        for (const char* name : { "primary", "secondary" }) {
            QPushButton button(QStringLiteral("Kaydet"));
            button.setObjectName(QString::fromLatin1(name));
            const QColor enabled = fill(button, true);
            EXPECT_NE(fill(button, false), enabled) << name;
        }
        QPushButton primary(QStringLiteral("Kaydet"));
        primary.setObjectName(QStringLiteral("primary"));
        EXPECT_EQ(fill(primary, true), QColor(record.accent));
        QLineEdit field(QStringLiteral("metin"));
        const QColor enabled = fill(field, true);
        EXPECT_EQ(enabled, QColor(record.surface));
        EXPECT_EQ(fill(field, false), QColor(record.background));
    }
}

// The boxes and input dialogs Qt builds wear the theme's buttons: the default one in the
// accent, the others as the secondary buttons, none with a stock icon.
TEST_F(ThemeTest, MessageBoxAndInputDialogButtonsWearTheTheme)
{
    ThemeManager manager;
    const auto fill = [](QAbstractButton* button) {
        return erp::testing::pixel_at(*button, QPoint(6, button->height() / 2));
    };
    for (const auto& [design, record] : THEMES) {
        SCOPED_TRACE(design.toStdString());
        manager.set_theme(design);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Kasa"), QStringLiteral("Kaydedilemedi."),
            QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.show();
        erp::testing::settle();
        testing::save_screenshot(box, QStringLiteral("message-box-") + design);
        ASSERT_EQ(box.buttons().size(), 2);
        for (QAbstractButton* button : box.buttons()) {
            EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
        }
        EXPECT_EQ(fill(box.button(QMessageBox::Ok)), QColor(record.accent));
        EXPECT_EQ(fill(box.button(QMessageBox::Cancel)), QColor(record.surface));

        QInputDialog input;
        input.setLabelText(QStringLiteral("Açıklama:"));
        input.show();
        erp::testing::settle();
        testing::save_screenshot(input, QStringLiteral("input-dialog-") + design);
        auto* buttons = input.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        for (QAbstractButton* button : buttons->buttons()) {
            EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
            const bool accepts = buttons->buttonRole(button) == QDialogButtonBox::AcceptRole;
            EXPECT_EQ(fill(button), QColor(accepts ? record.accent : record.surface))
                << button->text().toStdString();
        }
    }
}

// Qt upper-cases a styled text with the locale-independent mapping ("i" to "I"), which
// misspells Turkish headers ("PARA BIRIMI"): a header is drawn as written in every design.
TEST_F(ThemeTest, TableHeadersAreDrawnAsWritten)
{
    ThemeManager manager;
    const auto header_picture = [](const QString& text) {
        QWidget page;
        auto* list = new RecordList<Row>({ { text, [](const Row& r) { return r.code; } } }, {}, &page);
        QTableView& table = *list->table();
        table.resize(320, 120);
        table.horizontalHeader()->resize(300, 40);
        table.ensurePolished();
        return table.horizontalHeader()->grab().toImage();
    };
    for (const auto& [design, record] : THEMES) {
        SCOPED_TRACE(design.toStdString());
        manager.set_theme(design);
        EXPECT_TRUE(header_picture(QStringLiteral("Para Birimi"))
            != header_picture(QStringLiteral("PARA BIRIMI")));
    }
}

TEST_F(ThemeTest, ConstructionAppliesTheInitialThemeWithoutSignal)
{
    ThemeManager manager(nullptr, QStringLiteral("minimal"));
    EXPECT_EQ(manager.theme_name(), QStringLiteral("minimal"));
    EXPECT_EQ(manager.theme(), THEMES.at(QStringLiteral("minimal")));
    EXPECT_EQ(qApp->property("erpTheme").toString(), QStringLiteral("minimal"));
    EXPECT_EQ(qApp->styleSheet(), build_qss(THEMES.at(QStringLiteral("minimal"))));
    EXPECT_EQ(active_theme_manager(), &manager);
    EXPECT_THROW(ThemeManager(nullptr, QStringLiteral("blue")), std::invalid_argument);
}

TEST_F(ThemeTest, SwitchEmitsTheNewRecordAndSetsTheProperty)
{
    ThemeManager manager;
    QSignalSpy spy(&manager, &ThemeManager::themeChanged);
    QString seen_during_signal;
    QObject::connect(
        &manager, &ThemeManager::themeChanged, &manager, [&](const ThemeDefinition& theme) {
            seen_during_signal = manager.theme_name();
            ThemeDefinition changed = theme;
            changed.accent = QStringLiteral("#000000");
        });

    manager.set_theme(QStringLiteral("fintech"));

    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<ThemeDefinition>(), THEMES.at(QStringLiteral("fintech")));
    EXPECT_EQ(seen_during_signal, QStringLiteral("fintech"));
    EXPECT_EQ(qApp->property("erpTheme").toString(), QStringLiteral("fintech"));
    EXPECT_EQ(qApp->styleSheet(), build_qss(THEMES.at(QStringLiteral("fintech"))));
    EXPECT_EQ(manager.theme().accent, QStringLiteral("#B85B36"));

    ThemeDefinition copy = manager.theme();
    copy.accent = QStringLiteral("#000000");
    EXPECT_EQ(manager.theme().accent, QStringLiteral("#B85B36"));

    manager.set_theme(QStringLiteral("modern"), false);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(qApp->property("erpTheme").toString(), QStringLiteral("modern"));
}

TEST_F(ThemeTest, UnknownThemeChangesNothing)
{
    ThemeManager manager(nullptr, QStringLiteral("modern"));
    QSignalSpy spy(&manager, &ThemeManager::themeChanged);
    const QString style_sheet = qApp->styleSheet();
    try {
        manager.set_theme(QStringLiteral("slate"));
        ADD_FAILURE() << "accepted an older theme value";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Bilinmeyen tema: slate"));
    }
    EXPECT_EQ(manager.theme_name(), QStringLiteral("modern"));
    EXPECT_EQ(qApp->property("erpTheme").toString(), QStringLiteral("modern"));
    EXPECT_EQ(qApp->styleSheet(), style_sheet);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ThemeTest, LatestManagerIsTheActiveOne)
{
    {
        ThemeManager first;
        EXPECT_EQ(active_theme_manager(), &first);
        ThemeManager second;
        EXPECT_EQ(active_theme_manager(), &second);
    }
    EXPECT_EQ(active_theme_manager(), nullptr);
}

TEST_F(ThemeTest, ScreenshotsOfAStyledPageInEachDesign)
{
    ThemeManager manager;
    for (const auto& [name, record] : THEMES) {
        manager.set_theme(name);
        QWidget page;
        page.resize(720, 420);
        auto* root = new QVBoxLayout(&page);
        const PageHeader header = page_header(
            QStringLiteral("Kasa Yönetimi"), QStringLiteral("Kasalar ve hareketleri"));
        header.actions->addWidget(primary_button(QStringLiteral("+ Yeni Kasa")));
        header.actions->addWidget(normal_button(QStringLiteral("Yenile")));
        root->addLayout(header.header);
        auto* search = new QLineEdit;
        search->setPlaceholderText(QStringLiteral("Ara"));
        root->addWidget(search);
        auto* list = new RecordList<Row>({ { QStringLiteral("Kod"), [](const Row& r) { return r.code; } },
                                              { QStringLiteral("Ad"), [](const Row& r) { return r.name; } },
                                              { QStringLiteral("Bakiye"), [](const Row& r) { return r.balance; }, true } },
            1, &page);
        std::vector<Row> rows;
        for (int row = 0; row < 3; ++row) {
            rows.push_back({ QStringLiteral("K-%1").arg(row + 1), QStringLiteral("Merkez Kasa"),
                QStringLiteral("₺1.250,00") });
        }
        list->fill(rows);
        list->table()->selectRow(1);
        root->addWidget(list->table());
        const Card card = card_widget();
        auto* card_title = new QLabel(QStringLiteral("Özet"));
        card_title->setObjectName(QStringLiteral("cardTitle"));
        card.layout->addWidget(card_title);
        auto* flow = new QLabel(QStringLiteral("Talep → Teklif → Üretim → Teslim"));
        flow->setObjectName(QStringLiteral("processFlow"));
        card.layout->addWidget(flow);
        root->addWidget(card.frame);
        testing::save_screenshot(page, QStringLiteral("page-") + name);
    }
}

} // namespace
} // namespace erp::presentation
