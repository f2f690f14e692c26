#pragma once

#include <QString>

class QWidget;

namespace erp::presentation {

// Opens the file at `path` in the desktop's default program. When the desktop has none for it
// (the open is refused), the warning `title` / "Dosyayı açacak bir program bulunamadı: {path}"
// says so through the dialog service. True when the file was handed to a program.
bool open_in_desktop(QWidget* parent, const QString& title, const QString& path);

} // namespace erp::presentation
