#pragma once

// The file version of our programs, kept in an ELF note: the Linux form of a version resource.
// The note is named "Corvana", has the type fileVersionType and holds the four 16-bit parts of
// the fixed file version (major, minor, patch, build) in the byte order of the file. Programs
// registered with corvana_program carry it in the section ".note.corvana.version".

#include <cstdint>

namespace VersionNote {

constexpr char noteName[] = "Corvana";
constexpr std::uint32_t fileVersionType = 1;

// One note as the linker lays it out: header, name padded to four bytes, then the parts.
struct FileVersionNote
{
    std::uint32_t nameSize;
    std::uint32_t descriptionSize;
    std::uint32_t type;
    char name[sizeof(noteName)];
    std::uint16_t parts[4];
};

static_assert(sizeof(noteName) % 4 == 0, "the note's description must start four-byte aligned");
static_assert(sizeof(FileVersionNote) == 12 + sizeof(noteName) + 8, "a note has no padding of its own");

} // namespace VersionNote
