# sorvel_embed(<target> <set-name> <file>...)
# Embeds files into everything that links <target> with the assembler's .incbin (no hex dumps, so a
# few megabytes of fonts cost nothing at build time). The set is reached from
# C++ through util/embedded.h: util::embedded_set("<set-name>") returns the
# files in the order given, each with its file name and bytes.
#
# Each set is an object library of its own whose objects go onto the link line
# of everything linking <target>: the set registers itself through a static
# object that nothing references, which a static library would drop.
#
# sorvel_embed_sources() writes a set's two sources; it also serves a build
# step that only learns its files while the build runs (cmake/page_step.cmake).
if(NOT CMAKE_SCRIPT_MODE_FILE)
  enable_language(ASM)
endif()

# Writes <asm> and <cpp> for the files, each only when its text changes. The
# assembly names every file's hash, so new bytes in a file make new assembly.
function(sorvel_embed_sources set asm cpp)
  set(a "    .section .rodata\n")
  set(entries "")
  set(decls "")
  set(i 0)
  foreach(abs ${ARGN})
    get_filename_component(name "${abs}" NAME)
    file(SHA256 "${abs}" hash)
    set(sym "sorvel_embed_${set}_${i}")
    string(APPEND a "    /* ${name} ${hash} */\n    .global ${sym}\n    .global ${sym}_end\n    .balign 16\n${sym}:\n    .incbin \"${abs}\"\n${sym}_end:\n    .byte 0\n")
    string(APPEND decls "extern \"C\" const unsigned char ${sym}[];\nextern \"C\" const unsigned char ${sym}_end[];\n")
    string(APPEND entries "    {\"${name}\", ${sym}, static_cast<std::size_t>(${sym}_end - ${sym})},\n")
    math(EXPR i "${i} + 1")
  endforeach()
  string(APPEND a "    .section .note.GNU-stack,\"\",@progbits\n")
  sorvel_write_if_changed("${asm}" "${a}")
  sorvel_write_if_changed("${cpp}"
"#include \"util/embedded.h\"\n${decls}
namespace util::embedded_detail {
static const EmbeddedFile files_${set}[] = {\n${entries}};
static const Registrar registrar_${set}(\"${set}\", files_${set}, sizeof files_${set} / sizeof files_${set}[0]);
}\n")
endfunction()

# A file left untouched when its text is the same (so nothing rebuilds for it).
function(sorvel_write_if_changed path text)
  file(WRITE "${path}.new" "${text}")
  file(COPY_FILE "${path}.new" "${path}" ONLY_IF_DIFFERENT)
  file(REMOVE "${path}.new")
endfunction()

# The object library of a set whose sources exist (or are made by a build step).
function(sorvel_embed_library target set asm cpp)
  add_library(sorvel_embed_${set} OBJECT "${asm}" "${cpp}")
  target_include_directories(sorvel_embed_${set} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_sources(${target} INTERFACE $<TARGET_OBJECTS:sorvel_embed_${set}>)
endfunction()

function(sorvel_embed target set)
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_${set}.S")
  set(cpp "${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_${set}.cpp")
  set(files "")
  foreach(f ${ARGN})
    get_filename_component(abs "${f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND files "${abs}")
  endforeach()
  sorvel_embed_sources(${set} "${asm}" "${cpp}" ${files})
  set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${files}")
  sorvel_embed_library(${target} ${set} "${asm}" "${cpp}")
endfunction()
