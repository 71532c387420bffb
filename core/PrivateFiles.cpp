/*
 * Applies the owner-only modes with POSIX calls on names encoded by QFile::encodeName: createFile
 * sets the mode on the descriptor it has just opened, restrict changes a mode only when it
 * differs, and makeFolder ends in restrict, so an existing folder is tightened too.
 */
#include "core/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t PrivateFile = 0600;
constexpr mode_t PrivateFolder = 0700;

} // namespace

namespace PrivateFiles {

int createFile(const QString& file) {
    const int fd =
        ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, PrivateFile);
    if (fd < 0)
        return errno == EEXIST ? 0 : errno;
    // The umask may have taken the owner's own rights.
    const int error = ::fchmod(fd, PrivateFile) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int restrict(const QString& path) {
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &status) != 0)
        return errno;
    const mode_t mode = S_ISDIR(status.st_mode) ? PrivateFolder : PrivateFile;
    if ((status.st_mode & 07777) == mode)
        return 0;
    return ::chmod(name.constData(), mode) == 0 ? 0 : errno;
}

int makeFolder(const QString& folder) {
    const QString above = QFileInfo(folder).absolutePath();
    if (!QFileInfo(above).isDir() && !QDir().mkpath(above))
        return ENOENT;
    if (::mkdir(QFile::encodeName(folder).constData(), PrivateFolder) != 0 && errno != EEXIST)
        return errno;
    // mkdir's EEXIST also covers a plain file of that name, which is caught here.
    if (!QFileInfo(folder).isDir())
        return ENOTDIR;
    return restrict(folder);
}

} // namespace PrivateFiles
