#pragma once
#include "core/FileDialogs.h"

class QFileDialog;

// The file pickers of the program (the attachment's 选择文件, the exports, the backup folder): Qt's file
// dialog, run through the modal runner. Where Qt's own dialog shows (not one of the desktop's), its
// detail view writes sizes, types and dates in Chinese whatever the system's locale is ("184 字节",
// "文件夹", "2026/12/13 05:40"), and opens with columns wide enough for their texts (a size such as
// "1,024.00 MiB", a type such as "SQLite3 数据库") and the dialog wide enough to show them all beside
// its places.
namespace FilePicker {

// The widget default of FileDialogs::handler(): the chosen path, or empty text when the user cancels.
QString ask(QWidget* parent, const FileDialogs::Request& request);

} // namespace FilePicker
