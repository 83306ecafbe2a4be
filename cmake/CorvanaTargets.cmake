# Settings every target of ours shares, and the helpers that register programs, data and tests.

add_library(corvana_common INTERFACE)
target_compile_features(corvana_common INTERFACE cxx_std_17)
target_compile_options(corvana_common INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Werror)
target_compile_definitions(corvana_common INTERFACE
    QT_NO_CAST_FROM_BYTEARRAY QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER
    CORVANA_VERSION_STRING="${PROJECT_VERSION}")

# Generated sources build with the same standard but without our warning policy.
add_library(corvana_generated INTERFACE)
target_compile_features(corvana_generated INTERFACE cxx_std_17)
target_compile_options(corvana_generated INTERFACE -w)

set(CORVANA_TEST_BIN_DIR ${CMAKE_BINARY_DIR}/tests/bin)

# corvana_program(<target>): a program of the application directory. It carries the project's
# version in an ELF note (platform/versionnote/VersionNote.h), its file version for the updater.
function(corvana_program target)
    target_link_libraries(${target} PRIVATE corvana_common)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CORVANA_APP_DIR})
    set(note_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../platform/versionnote)
    set(VERSION_NOTE_HEADER ${note_dir}/VersionNote.h)
    set(VERSION_NOTE_PARTS)
    foreach(part MAJOR MINOR PATCH TWEAK)
        if("${CMAKE_PROJECT_VERSION_${part}}" STREQUAL "")
            list(APPEND VERSION_NOTE_PARTS 0)
        else()
            list(APPEND VERSION_NOTE_PARTS ${CMAKE_PROJECT_VERSION_${part}})
        endif()
    endforeach()
    list(JOIN VERSION_NOTE_PARTS ", " VERSION_NOTE_PARTS)
    set(note ${CMAKE_BINARY_DIR}/generated/versionnote/ProjectVersionNote.cpp)
    configure_file(${note_dir}/VersionNoteStamp.cpp.in ${note} @ONLY)
    target_sources(${target} PRIVATE ${note})
endfunction()

# corvana_stage(<name> [DESTINATION <subdir>] FILES <file>...): copy data files into the
# application directory at build time.
function(corvana_stage name)
    cmake_parse_arguments(S "" "DESTINATION" "FILES" ${ARGN})
    set(dest ${CORVANA_APP_DIR})
    if(S_DESTINATION)
        set(dest ${CORVANA_APP_DIR}/${S_DESTINATION})
    endif()
    set(outputs)
    foreach(file ${S_FILES})
        get_filename_component(abs ${file} ABSOLUTE)
        get_filename_component(fname ${file} NAME)
        add_custom_command(OUTPUT ${dest}/${fname}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dest}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${abs} ${dest}/${fname}
            DEPENDS ${abs} VERBATIM)
        list(APPEND outputs ${dest}/${fname})
    endforeach()
    add_custom_target(${name} ALL DEPENDS ${outputs})
endfunction()

# corvana_add_test(<name> SOURCES <src>... [LIBS <lib>...] [ENV <VAR=value>...] [TIMEOUT <s>])
# One test executable registered with CTest. Each run gets a fresh, empty HOME and XDG folders,
# so no test ever sees or changes the real user's settings or data.
function(corvana_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE corvana_common Qt6::Test ${T_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CORVANA_TEST_BIN_DIR})
    add_test(NAME ${name}
        COMMAND ${PROJECT_SOURCE_DIR}/cmake/run-isolated.sh ${CMAKE_BINARY_DIR}/testhome/${name}
                $<TARGET_FILE:${name}>)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;CORVANA_APP_DIR=${CORVANA_APP_DIR};CORVANA_SHARED_DIR=${CORVANA_SHARED_DIR};CORVANA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;CORVANA_SOURCE_DIR=${PROJECT_SOURCE_DIR};${T_ENV}")
endfunction()
