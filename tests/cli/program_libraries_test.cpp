// What the dynamic loader maps before a program's first line runs: the command
// line needs no media, network or window library at start (FFmpeg and curl are
// opened on first use), and no program offers its forwarders to FFmpeg's
// libraries in place of their own functions.
#include <elf.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "../support/build_paths.h"

namespace {

// A 64-bit ELF file's libraries needed at start, and the functions it offers to the libraries it loads.
struct DynamicTables {
    // The names of the DT_NEEDED entries, such as "libc.so.6". Libraries opened later by the
    // running program do not appear here.
    std::vector<std::string> needed;
    // Functions the file itself defines in its dynamic symbol table; those it only imports are
    // left out.
    std::vector<std::string> exported;
};

// Copies raw bytes, so T must be a plain structure laid out as in the file, in the byte order of
// the machine. Once a read has failed the stream stays failed, and later calls return zeros.
template <typename T>
T read_at(std::ifstream& in, std::uint64_t offset) {
    T value{};
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(&value), sizeof value);
    return value;
}

// Names in an ELF string table end with a zero byte, which serves as the line end here.
std::string string_at(std::ifstream& in, std::uint64_t offset) {
    in.seekg(static_cast<std::streamoff>(offset));
    std::string text;
    std::getline(in, text, '\0');
    return text;
}

// Goes from the file header to the section headers, then through the entries of the dynamic and
// symbol sections, and from each entry to its name. A file that cannot be opened leaves both lists
// empty.
DynamicTables read_dynamic_tables(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const auto header = read_at<Elf64_Ehdr>(in, 0);
    EXPECT_TRUE(in && std::string_view(reinterpret_cast<const char*>(header.e_ident), 4) == ELFMAG &&
                header.e_ident[EI_CLASS] == ELFCLASS64)
        << path << " is no 64-bit ELF file";
    std::vector<Elf64_Shdr> sections;
    for (unsigned i = 0; in && i < header.e_shnum; ++i)
        sections.push_back(read_at<Elf64_Shdr>(in, header.e_shoff + std::uint64_t{i} * header.e_shentsize));
    DynamicTables tables;
    for (const auto& s : sections) {
        // sh_link gives the section that holds the names. An entry size of 0 marks a section that
        // is no table, and would keep the loop below from advancing.
        if (s.sh_link >= sections.size() || s.sh_entsize == 0) continue;
        const std::uint64_t strings = sections[s.sh_link].sh_offset;
        for (std::uint64_t at = s.sh_offset; at < s.sh_offset + s.sh_size; at += s.sh_entsize) {
            if (s.sh_type == SHT_DYNAMIC) {
                const auto entry = read_at<Elf64_Dyn>(in, at);
                // d_val is an offset within the string section, so the start of that section is
                // added.
                if (entry.d_tag == DT_NEEDED) tables.needed.push_back(string_at(in, strings + entry.d_un.d_val));
            } else if (s.sh_type == SHT_DYNSYM) {
                const auto symbol = read_at<Elf64_Sym>(in, at);
                if (symbol.st_shndx != SHN_UNDEF && ELF64_ST_TYPE(symbol.st_info) == STT_FUNC)
                    tables.exported.push_back(string_at(in, strings + symbol.st_name));
            }
        }
    }
    return tables;
}

// Comparing only the beginning lets "libcurl" match whatever suffix or version follows.
bool starts_with_any(const std::string& name, const std::vector<std::string_view>& prefixes) {
    for (auto p : prefixes)
        if (name.starts_with(p)) return true;
    return false;
}

const std::vector<std::string_view> kMediaAndNetwork{"libavformat", "libavcodec", "libavutil", "libavdevice",
                                                     "libavfilter", "libswscale", "libswresample", "libcurl"};
const std::vector<std::string_view> kWindow{"libgtk", "libgdk", "libwebkit", "libjavascriptcore", "libgst"};
// Prefixes of every function the forwarders define.
const std::vector<std::string_view> kForwarded{"av_", "avcodec_", "avformat_", "avio_", "sws_", "swr_", "curl_"};

TEST(ProgramLibraries, TheCommandLineStartsWithoutMediaNetworkOrWindowLibraries) {
    const auto tables = read_dynamic_tables(test_paths::sorvel_binary());
    // Every program here needs the C library, so finding it shows that the table was really read.
    // An empty list would pass the loop below without checking anything.
    EXPECT_NE(std::find(tables.needed.begin(), tables.needed.end(), "libc.so.6"), tables.needed.end());
    for (const auto& lib : tables.needed) {
        EXPECT_FALSE(starts_with_any(lib, kMediaAndNetwork)) << lib;
        EXPECT_FALSE(starts_with_any(lib, kWindow)) << lib;
    }
}

// The loader looks in the program before its libraries, so an exported "av_" function there would
// be used by FFmpeg's own libraries too.
TEST(ProgramLibraries, NoProgramOffersItsForwardersToTheLibraries) {
    for (const char* program : {test_paths::sorvel_binary(), test_paths::sorvel_editor_binary()}) {
        SCOPED_TRACE(program);
        const auto tables = read_dynamic_tables(program);
        EXPECT_NE(std::find(tables.needed.begin(), tables.needed.end(), "libc.so.6"), tables.needed.end());
        // The window list is not applied here, since this loop also covers the editor.
        for (const auto& lib : tables.needed) EXPECT_FALSE(starts_with_any(lib, kMediaAndNetwork)) << lib;
        for (const auto& name : tables.exported) EXPECT_FALSE(starts_with_any(name, kForwarded)) << name;
    }
}

}  // namespace
