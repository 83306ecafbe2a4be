/*
 * Reads a four-part version number out of an ELF file's notes and returns it as dotted text. The
 * path is opened, the identification bytes select the 32-bit or 64-bit header layouts, and the
 * note areas are then searched in file order until one holds a matching note. File reads after
 * opening go through one bounds-checked reader that borrows the open file. Failures travel upwards
 * as false, empty bytes or an empty optional, and the entry point turns them into the fallback
 * text.
 */
#include "FileVersion.h"

#include "VersionNote.h"

#include <QFile>

#include <cstring>
#include <elf.h>
#include <optional>

namespace {

// Stands for every failure; a note holding four zeros gives the same text, so callers cannot tell
// the two apart.
const QString noVersion = QStringLiteral("0.0.0.0");

// Headers and notes are read straight from the file; every offset and size taken from it is
// checked against the file's size first, so a damaged or hostile file only yields "no version".
class ElfReader
{
public:
    explicit ElfReader(QFile& file) : m_file(file), m_size(file.size()) {}

    // T is filled byte for byte, so it must be a plain struct or array in the file's own layout.
    template <typename T> bool read(quint64 offset, T& out) { return readBytes(offset, sizeof(T), &out); }

    bool readBytes(quint64 offset, quint64 size, void* out)
    {
        // Subtracting instead of adding keeps huge offsets from wrapping round. With a 100-byte
        // file, offset 96 and size 8, 8 exceeds the remaining 4 and the read is refused.
        if (offset > quint64(m_size) || size > quint64(m_size) - offset)
            return false;
        if (!m_file.seek(qint64(offset)))
            return false;
        return m_file.read(static_cast<char*>(out), qint64(size)) == qint64(size);
    }

    QByteArray readRange(quint64 offset, quint64 size)
    {
        // Note sections are small; a huge one is damage, not a version.
        constexpr quint64 largestNoteArea = 1 << 20;
        if (size > largestNoteArea)
            return {};
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        if (!readBytes(offset, size, bytes.data()))
            return {};
        return bytes;
    }

private:
    QFile& m_file;
    qint64 m_size;
};

quint64 alignUp(quint64 value, quint64 alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

std::optional<QString> versionInNotes(const QByteArray& area, quint64 alignment)
{
    const auto* data = reinterpret_cast<const unsigned char*>(area.constData());
    const quint64 size = quint64(area.size());
    quint64 pos = 0;
    // Padding after the last note can carry pos past the end, so pos is compared first; otherwise
    // size - pos would wrap to a huge value.
    while (pos <= size && size - pos >= 12) {
        std::uint32_t header[3];
        std::memcpy(header, data + pos, sizeof(header));
        const quint64 nameStart = pos + 12;
        // Name and descriptor are each padded. A 5-byte name and 8-byte descriptor at pos 0 with
        // alignment 4 give descStart 20 (17 rounded up) and next 28.
        const quint64 descStart = alignUp(nameStart + header[0], alignment);
        const quint64 next = alignUp(descStart + header[1], alignment);
        // This also bounds the name, which ends at or before descStart, so the comparison and copy
        // below stay inside the area.
        if (descStart + header[1] > size)
            return std::nullopt;
        const bool ours = header[0] == sizeof(VersionNote::noteName) &&
                          std::memcmp(data + nameStart, VersionNote::noteName, header[0]) == 0 &&
                          header[2] == VersionNote::fileVersionType && header[1] == 4 * sizeof(quint16);
        if (ours) {
            quint16 parts[4];
            std::memcpy(parts, data + descStart, sizeof(parts));
            return QStringLiteral("%1.%2.%3.%4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]);
        }
        pos = next;
    }
    return std::nullopt;
}

// Looks in the note sections, and in the note segments when the section table is gone (a
// stripped or packed file); both hold the same notes.
template <typename Ehdr, typename Shdr, typename Phdr> std::optional<QString> versionInElf(ElfReader& reader)
{
    Ehdr header;
    if (!reader.read(0, header))
        return std::nullopt;
    // Declared alignments such as 0 or 1 count as 4, which also keeps alignUp from dividing by
    // zero.
    const auto alignmentOf = [](quint64 declared) { return declared == 8 ? 8 : 4; };
    if (header.e_shoff != 0 && header.e_shentsize == sizeof(Shdr)) {
        for (quint64 i = 0; i < header.e_shnum; ++i) {
            Shdr section;
            if (!reader.read(header.e_shoff + i * sizeof(Shdr), section))
                return std::nullopt;
            if (section.sh_type != SHT_NOTE)
                continue;
            const QByteArray area = reader.readRange(section.sh_offset, section.sh_size);
            // An unreadable area arrives empty and yields nothing, so the search moves on to the
            // next section.
            if (auto version = versionInNotes(area, alignmentOf(section.sh_addralign)))
                return version;
        }
        // A section table with entries is final; segments are consulted only without one.
        if (header.e_shnum != 0)
            return std::nullopt;
    }
    if (header.e_phoff != 0 && header.e_phentsize == sizeof(Phdr)) {
        for (quint64 i = 0; i < header.e_phnum; ++i) {
            Phdr segment;
            if (!reader.read(header.e_phoff + i * sizeof(Phdr), segment))
                return std::nullopt;
            if (segment.p_type != PT_NOTE)
                continue;
            const QByteArray area = reader.readRange(segment.p_offset, segment.p_filesz);
            if (auto version = versionInNotes(area, alignmentOf(segment.p_align)))
                return version;
        }
    }
    return std::nullopt;
}

} // namespace

QString fileVersion(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return noVersion;
    unsigned char ident[EI_NIDENT];
    ElfReader reader(file);
    if (!reader.read(0, ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return noVersion;
    // The parts are stored in the file's byte order; we only read files of our own byte order.
    const unsigned char ownOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != ownOrder)
        return noVersion;
    std::optional<QString> version;
    if (ident[EI_CLASS] == ELFCLASS64)
        version = versionInElf<Elf64_Ehdr, Elf64_Shdr, Elf64_Phdr>(reader);
    else if (ident[EI_CLASS] == ELFCLASS32)
        version = versionInElf<Elf32_Ehdr, Elf32_Shdr, Elf32_Phdr>(reader);
    return version.value_or(noVersion);
}
