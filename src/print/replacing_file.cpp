#include "replacing_file.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

ReplacingFile::ReplacingFile(const QString& target)
    : m_target(QFileInfo(target).absoluteFilePath())
{
    const QFileInfo fi(m_target);
    QTemporaryFile tmp(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    tmp.setAutoRemove(false);
    if (!tmp.open()) {
        m_error = QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(m_target) + QStringLiteral("\n")
            + tmp.errorString();
        return;
    }
    m_temp = tmp.fileName();
    tmp.close();
}

ReplacingFile::~ReplacingFile()
{
    discard();
}

void ReplacingFile::discard()
{
    if (!m_temp.isEmpty())
        QFile::remove(m_temp);
    m_temp.clear();
}

bool ReplacingFile::commit()
{
    if (m_temp.isEmpty())
        return false;
    // Exports hold names, phones and ID numbers: the file stays private to its owner (as the
    // temporary file was made), whatever the umask or the permissions of a file it replaces.
    QFile::setPermissions(m_temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(m_temp).toStdString()),
        std::filesystem::path(QFile::encodeName(m_target).toStdString()), ec);
    if (ec) {
        m_error = QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(m_target) + QStringLiteral("\n")
            + QString::fromLocal8Bit(ec.message());
        discard();
        return false;
    }
    m_temp.clear();
    return true;
}
