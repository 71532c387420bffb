#pragma once
#include "core/FileDialogs.h"

class QFileDialog;

// The file pickers of the program (the attachment's 选择文件, the exports, the backup folder): Qt's file
// dialog, run through the modal runner. Where Qt's own dialog shows (not one of the desktop's), its
// detail view opens with columns wide enough for their texts (a size such as "1,024.00 MiB", a type
// such as "SQLite3 数据库", the date and time as the system writes them) and the dialog wide enough to
// show them all beside its places.
namespace FilePicker {

// The widget default of FileDialogs::handler(): the chosen path, or empty text when the user cancels.
QString ask(QWidget* parent, const FileDialogs::Request& request);

} // namespace FilePicker
