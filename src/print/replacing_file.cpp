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
    // The temporary file is private to its owner; the result gets the target's permissions,
    // or the usual ones for a new file.
    QFileDevice::Permissions perms
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (QFileInfo::exists(m_target))
        perms = QFile::permissions(m_target);
    QFile::setPermissions(m_temp, perms);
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
