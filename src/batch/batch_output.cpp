/*
 * Gives batch outputs a replace-by-rename write without a disk sync, and tells whether a path is
 * one of the batch's inputs by comparing device and inode numbers.
 */
#include "batch_output.h"

#include "platform/file_name.h"
#include "platform/safe_write.h"

#include <algorithm>
#include <optional>

#include <sys/stat.h>

namespace {
std::optional<std::pair<uint64_t, uint64_t>> fileIdentity(const QString& path)
{
    // stat follows symbolic links, so a link and its target share one identity. A path that cannot
    // be stat'ed has none.
    struct stat info {};
    if (::stat(encodeFileName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::pair<uint64_t, uint64_t>(uint64_t(info.st_dev), uint64_t(info.st_ino));
}
} // namespace

void writeBatchOutput(const QString& target, const QByteArray& bytes)
{
    replaceFile(target, bytes, withoutDiskSync());
}

void writeBatchOutput(const QString& target, const std::function<void(CFile&)>& write)
{
    replaceFile(target, write, withoutDiskSync());
}

CBatchInputs::CBatchInputs(const QStringList& files)
{
    // Inputs that cannot be stat'ed are left out, and they can never match an output.
    for (const QString& file : files)
        if (const auto identity = fileIdentity(file))
            m_files.push_back(*identity);
}

bool CBatchInputs::contains(const QString& path) const
{
    const auto identity = fileIdentity(path);
    // A path with no identity, such as one not yet created, is never an input. The search is
    // linear in the number of inputs.
    return identity && std::find(m_files.begin(), m_files.end(), *identity) != m_files.end();
}

QString outputIsInputMessage(const QString& path)
{
    return QStringLiteral("\"%1\" is one of the files being read; it is not replaced.").arg(path);
}
