# sorvel_embed(<target> <set-name> <file>...)
# Embeds files into everything that links <target> with the assembler's .incbin (no hex dumps, so a
# few megabytes of fonts cost nothing at build time). The set is reached from
# C++ through util/embedded.h: util::embedded_set("<set-name>") returns the
# files in the order given, each with its file name and bytes.
#
# Each set is an object library of its own whose objects go onto the link line
# of everything linking <target>: the set registers itself through a static
# object that nothing references, which a static library would drop.
enable_language(ASM)

function(sorvel_embed target set)
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_${set}.S")
  set(cpp "${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_${set}.cpp")
  set(a "    .section .rodata\n")
  set(entries "")
  set(decls "")
  set(i 0)
  foreach(f ${ARGN})
    get_filename_component(abs "${f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(name "${f}" NAME)
    set(sym "sorvel_embed_${set}_${i}")
    string(APPEND a "    .global ${sym}\n    .global ${sym}_end\n    .balign 16\n${sym}:\n    .incbin \"${abs}\"\n${sym}_end:\n    .byte 0\n")
    string(APPEND decls "extern \"C\" const unsigned char ${sym}[];\nextern \"C\" const unsigned char ${sym}_end[];\n")
    string(APPEND entries "    {\"${name}\", ${sym}, static_cast<std::size_t>(${sym}_end - ${sym})},\n")
    math(EXPR i "${i} + 1")
  endforeach()
  string(APPEND a "    .section .note.GNU-stack,\"\",@progbits\n")
  file(GENERATE OUTPUT "${asm}" CONTENT "${a}")
  file(GENERATE OUTPUT "${cpp}" CONTENT
"#include \"util/embedded.h\"\n${decls}
namespace util::embedded_detail {
static const EmbeddedFile files_${set}[] = {\n${entries}};
static const Registrar registrar_${set}(\"${set}\", files_${set}, sizeof files_${set} / sizeof files_${set}[0]);
}\n")
  set(deps "")
  foreach(f ${ARGN})
    get_filename_component(abs "${f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND deps "${abs}")
  endforeach()
  set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${deps}")
  add_library(sorvel_embed_${set} OBJECT "${asm}" "${cpp}")
  target_include_directories(sorvel_embed_${set} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_sources(${target} INTERFACE $<TARGET_OBJECTS:sorvel_embed_${set}>)
endfunction()
