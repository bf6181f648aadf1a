#pragma once
#include <QString>

// A file written under a temporary name in its target's directory and moved over the target only
// when complete, so a failed write never leaves a partial file behind. The file is readable by its
// owner only.
class ReplacingFile {
public:
    explicit ReplacingFile(const QString& target);
    ~ReplacingFile(); // removes the temporary file unless committed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool isValid() const { return !m_temp.isEmpty(); }
    const QString& tempPath() const { return m_temp; }
    const QString& errorString() const { return m_error; }
    // Moves the temporary file over the target (replacing it in one step).
    bool commit();
    // Drops the temporary file.
    void discard();

private:
    QString m_target;
    QString m_temp;
    QString m_error;
};
