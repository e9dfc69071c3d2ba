# The test program's sources in batches: each batch file includes up to
# SORVEL_TEST_BATCH test files of one folder (cmake/test_batch.cmake writes it
# at build time, again whenever one of its files changes). Nearly all of a test
# file's compile time goes into the headers of the framework, the JSON library
# and the standard library, which a batch reads once.
set(SORVEL_TEST_BATCH 8 CACHE STRING "Test files compiled as one (1: each on its own)")
set(SORVEL_REOPENS_NAMESPACE "^namespace [A-Za-z_][A-Za-z_0-9:]* *\\{")

# sorvel_test_batches(<out var> <test file>…): the sources to compile instead.
function(sorvel_test_batches out_var)
  if(SORVEL_TEST_BATCH LESS_EQUAL 1)
    set(${out_var} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  # A file that reopens a project namespace (`namespace scene {`) is compiled on
  # its own: inside a batch it would reopen it within its file's namespace.
  set(alone "")
  set(batched "")
  foreach(src IN LISTS ARGN)
    file(STRINGS "${src}" reopens REGEX "${SORVEL_REOPENS_NAMESPACE}" LIMIT_COUNT 1)
    if(reopens)
      list(APPEND alone "${src}")
    else()
      list(APPEND batched "${src}")
    endif()
  endforeach()

  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/test_batch.cmake")
  set(batch_dir "${CMAKE_BINARY_DIR}/test_batches")
  set(dirs "")
  foreach(src IN LISTS batched)
    get_filename_component(dir "${src}" DIRECTORY)
    list(APPEND dirs "${dir}")
  endforeach()
  list(REMOVE_DUPLICATES dirs)

  set(out ${alone})
  foreach(dir IN LISTS dirs)
    set(in_dir "")
    foreach(src IN LISTS batched)
      get_filename_component(src_dir "${src}" DIRECTORY)
      if(src_dir STREQUAL dir)
        list(APPEND in_dir "${src}")
      endif()
    endforeach()
    file(RELATIVE_PATH name "${CMAKE_CURRENT_SOURCE_DIR}" "${dir}")
    string(REPLACE "/" "_" name "${name}")
    # Batches of even size: 9 files make two batches of 5 and 4, not 8 and 1.
    list(LENGTH in_dir count)
    math(EXPR batches "(${count} + ${SORVEL_TEST_BATCH} - 1) / ${SORVEL_TEST_BATCH}")
    math(EXPR size "(${count} + ${batches} - 1) / ${batches}")
    foreach(index RANGE 1 ${batches})
      math(EXPR first "(${index} - 1) * ${size}")
      if(first GREATER_EQUAL count)
        break()
      endif()
      list(SUBLIST in_dir ${first} ${size} batch)
      set(batch_file "${batch_dir}/${name}_${index}.cpp")
      string(REPLACE ";" "|" batch_arg "${batch}")
      add_custom_command(OUTPUT "${batch_file}"
        COMMAND "${CMAKE_COMMAND}" "-DOUT=${batch_file}" "-DSOURCES=${batch_arg}"
          "-DREOPENS_NAMESPACE=${SORVEL_REOPENS_NAMESPACE}" -P "${script}"
        DEPENDS ${batch} "${script}"
        COMMENT "Batching tests ${name} ${index}"
        VERBATIM)
      list(APPEND out "${batch_file}")
    endforeach()
  endforeach()
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()
