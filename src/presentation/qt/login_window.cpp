/*
 * Asks for a user name and password, passes them to the login callable and closes as accepted once
 * that callable agrees. When the answer offers companies instead, the user picks one and the
 * callable runs again with its id. A stored login fills the fields at the start, and it is saved
 * or cleared only after a successful login, depending on the check box. A refusal keeps the window
 * open for another try.
 */
#include "presentation/qt/login_window.h"

#include "core/config.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/release_notes.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace erp::presentation {

namespace {

QLabel* styled_label(const QString& text, int point_size, int weight, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // A style sheet, since the theme's style sheet would override a plain font.
    label->setStyleSheet(
        QStringLiteral("font-size: %1pt; font-weight: %2;").arg(point_size).arg(weight));
    return label;
}

} // namespace

// Delegates to the constructor below with a default RememberedLogin; passing one in there lets the
// caller choose the store.
LoginWindow::LoginWindow(LoginCallable on_login, QWidget* parent)
    : LoginWindow(std::move(on_login), std::make_unique<RememberedLogin>(), parent)
{
}

// Takes ownership of the store, which must not be null: it is used without a test here and again
// in submit().
LoginWindow::LoginWindow(
    LoginCallable on_login, std::unique_ptr<RememberedLogin> remembered, QWidget* parent)
    : QDialog(parent)
    , on_login_(std::move(on_login))
    , remembered_(std::move(remembered))
{
    setWindowTitle(core::get_settings().app_name + QStringLiteral(" — Kullanıcı Girişi"));
    setFixedSize(880, 520);
    setModal(true);
    // Must come before the stored login is read, since the fields it is written into do not exist
    // until build() has made them.
    build();
    if (const auto stored = remembered_->load()) {
        username_->setText(stored->first);
        password_->setText(stored->second);
        // The box is ticked along with the filled fields; left empty, the next successful login
        // would clear the stored entry.
        remember_->setChecked(true);
    }
}

LoginWindow::~LoginWindow() = default;

// Adds the first eight characters of the id to the name, so companies of the same name can usually
// be told apart.
QString LoginWindow::company_entry(const LoginCompanyChoice& company)
{
    return company.name + QStringLiteral(" · ") + company.id.toString(QUuid::WithoutBraces).left(8);
}

void LoginWindow::build()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* brand = new QFrame(this);
    brand->setObjectName(QStringLiteral("loginBrand"));
    brand->setStyleSheet(QStringLiteral("QFrame#loginBrand { background: #1d4ed8; }"
                                        " QFrame#loginBrand QLabel { color: white; }"));
    auto* brand_layout = new QVBoxLayout(brand);
    brand_layout->setContentsMargins(44, 48, 44, 48);
    brand_layout->addWidget(styled_label(QStringLiteral("VELKORDIN\nMEDYA ERP"), 30, 800, brand));
    brand_layout->addSpacing(16);
    auto* tagline
        = styled_label(QStringLiteral("Ajans İş Takibi • Cari • Finans • Teklif"), 12, 400, brand);
    tagline->setWordWrap(true);
    brand_layout->addWidget(tagline);
    brand_layout->addStretch(1);
    auto* web = new QLabel(QStringLiteral("www.velkordinmedya.com.tr"), brand);
    web->setTextFormat(Qt::PlainText);
    brand_layout->addWidget(web);

    auto* form = new QFrame(this);
    form->setObjectName(QStringLiteral("loginForm"));
    auto* form_layout = new QVBoxLayout(form);
    form_layout->setContentsMargins(58, 66, 58, 66);
    form_layout->addWidget(styled_label(QStringLiteral("Hoş geldiniz"), 22, 700, form));
    auto* hint
        = new QLabel(QStringLiteral("Devam etmek için kullanıcı bilgilerinizi girin."), form);
    hint->setTextFormat(Qt::PlainText);
    form_layout->addWidget(hint);
    form_layout->addSpacing(28);

    form_layout->addWidget(new QLabel(QStringLiteral("Kullanıcı adı"), form));
    username_ = new QLineEdit(form);
    username_->setPlaceholderText(QStringLiteral("Kullanıcı adı"));
    username_->setClearButtonEnabled(true);
    form_layout->addWidget(username_);
    form_layout->addSpacing(10);

    form_layout->addWidget(new QLabel(QStringLiteral("Parola"), form));
    password_ = new QLineEdit(form);
    password_->setPlaceholderText(QStringLiteral("Parola"));
    password_->setEchoMode(QLineEdit::Password);
    form_layout->addWidget(password_);

    remember_ = new QCheckBox(QStringLiteral("Beni hatırla"), form);
    form_layout->addWidget(remember_);
    form_layout->addSpacing(12);

    login_button_ = new QPushButton(QStringLiteral("Giriş Yap"), form);
    login_button_->setObjectName(QStringLiteral("primary"));
    // With a default button, Enter in the password field would submit twice: once through
    // returnPressed and once through the dialog clicking the button. Both settings are needed,
    // because buttons in a dialog are auto-default from the start.
    login_button_->setDefault(false);
    login_button_->setAutoDefault(false);
    form_layout->addWidget(login_button_);
    form_layout->addStretch(1);

    auto* version = new QLabel(version_label(), form);
    version->setAlignment(Qt::AlignCenter);
    form_layout->addWidget(version);

    // The stretch factors split the fixed width of 880 at 5 to 6, about 400 for the brand panel
    // and 480 for the form.
    layout->addWidget(brand, 5);
    layout->addWidget(form, 6);

    connect(login_button_, &QPushButton::clicked, this, &LoginWindow::submit);
    connect(password_, &QLineEdit::returnPressed, this, &LoginWindow::submit);
}

void LoginWindow::submit()
{
    const QString username = username_->text();
    const QString password = password_->text();
    // Blanks alone do not count as a user name, but they do as a password, where they may be
    // meant. Both are passed on as typed, without trimming.
    if (username.trimmed().isEmpty() || password.isEmpty()) {
        dialogs().warning(this, QStringLiteral("Eksik Bilgi"),
            QStringLiteral("Kullanıcı adı ve parola zorunludur."));
        return;
    }

    // The first call names no company; the answer tells whether a choice is needed.
    LoginAttempt attempt = on_login_(username, password, std::nullopt);
    if (attempt.requires_company_selection()) {
        QStringList entries;
        for (const LoginCompanyChoice& company : attempt.companies) {
            entries.append(company_entry(company));
        }
        // Mapped back by position: two companies may show the same entry text.
        const std::optional<int> chosen
            = dialogs().choose_item(this, QStringLiteral("Şirket Seçimi"),
                QStringLiteral("Devam etmek istediğiniz şirketi seçin:"), entries, 0);
        // Stopping at the choice is no failed login: the window stays open without a warning, and
        // both fields keep their text.
        if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(attempt.companies.size())) {
            return;
        }
        // The id is copied out first, because the assignment below replaces the answer together
        // with its list of companies. From there on only the second answer counts.
        const QUuid company_id = attempt.companies[static_cast<std::size_t>(*chosen)].id;
        attempt = on_login_(username, password, company_id);
    }

    if (attempt.accepted) {
        if (remember_->isChecked()) {
            // The login has already succeeded here, so a store that fails with OsError costs only
            // a warning and the window is still accepted.
            try {
                remembered_->save(username, password);
            } catch (const infrastructure::platform::OsError&) {
                dialogs().warning(
                    this, QStringLiteral("Beni Hatırla"), remembered_login_not_saved_text());
            }
        } else {
            // Logging in with the box unticked also drops an entry stored earlier, so unticking it
            // is how a user is forgotten.
            remembered_->clear();
        }
        accept();
        return;
    }

    // A refusal without its own message gets the general text. Only the password is emptied and
    // focused, so the user name need not be typed again; the stored login is left as it was.
    dialogs().warning(this, QStringLiteral("Giriş Başarısız"),
        attempt.message.value_or(QStringLiteral("Kullanıcı adı veya parola hatalı.")));
    password_->clear();
    password_->setFocus();
}

} // namespace erp::presentation
