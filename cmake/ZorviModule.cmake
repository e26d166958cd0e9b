# Build helpers shared by every module, test suite and tool.

# Unity builds (ZORVI_UNITY, on in the ci preset): a test program's sources compiled
# ZORVI_UNITY_BATCH at a time as one translation unit. The GoogleTest, Qt and project
# headers a test file reads are most of its compile, so a batch reads them once: the
# test programs then take about a third of the CPU time they took file by file, which is
# what a two-core CI machine waits for. The modules stay file by file, each file proving
# it includes what it uses; a developer's tree may leave it off, for the smallest
# rebuild after a change to one test file. A test file that defines a name another file
# of its program defines too (a helper or constant in its anonymous namespace, a
# file-scope using) is compiled alone: listed in ZORVI_UNITY_ALONE, from the source root.
set(ZORVI_UNITY_BATCH 16 CACHE STRING "Sources per unity translation unit (ZORVI_UNITY)")
set(ZORVI_UNITY_ALONE
  src/audio/detail/sound_libraries.cpp
  src/ui/chords/chord_scale_view_controller.cpp
  src/ui/chords/guitar_chord_drawing.cpp
  src/ui/chords/piano_chord_drawing.cpp
  src/ui/chords/piano_chords_carousel_vc.cpp
  src/ui/chords/piano_chords_view_controller.cpp
  src/ui/more/settings_routines.cpp
  tests/app/desktop_window_test.cpp
  tests/app/forum_tab_test.cpp
  tests/chart/drawn_overlap_test.cpp
  tests/chart/highlight_test.cpp
  tests/chords/chord_scale_tests.cpp
  tests/cli/cli_test.cpp
  tests/cli/codes_command_test.cpp
  tests/cli/defaults_command_test.cpp
  tests/cli/generation_options_test.cpp
  tests/cli/glyphs_command_test.cpp
  tests/cli/model_commands_test.cpp
  tests/cli/player_commands_test.cpp
  tests/cli/render_command_test.cpp
  tests/engine/generator_test.cpp
  tests/library/song_file_test.cpp
  tests/library/song_link_import_test.cpp
  tests/library/song_link_page_test.cpp
  tests/library/song_link_test.cpp
  tests/library/songs_test.cpp
  tests/library/stored_text_test.cpp
  tests/library/window_saves_test.cpp
  tests/styles/jazz_trad_tables_test.cpp
  tests/styles/latin_pop_tables_test.cpp
  tests/styles/style_sound_test.cpp
  tests/styles/swing_tables_test.cpp
  tests/ui/chords/chord_scale_strip_test.cpp
  tests/ui/chords/chord_scale_test.cpp
  tests/ui/chords/guitar_strip_test.cpp
  tests/ui/chords/piano_chord_test.cpp
  tests/ui/chords/piano_strip_test.cpp
  tests/ui/more/information_screens_test.cpp
  tests/ui/more/more_screen_test.cpp
  tests/ui/more/settings_screens_test.cpp
  tests/ui/more/settings_table_test.cpp
  tests/ui/platform/platform_gallery_test.cpp
  tests/ui/transport_icons_test.cpp
)
# ZORVI_UNITY_MODULES (the program preset, what scripts/run builds for a user, and the
# ci preset, so CI proves that build) batches the modules' sources the same way: a user
# waits for the first window, not for a proof that each file stands alone (the default
# preset still compiles them file by file). Their file-scope names are unique across a
# module.
function(zorvi_unity target)
  if(ARGV1 STREQUAL "module")
    set(wanted ${ZORVI_UNITY_MODULES})
  else()
    set(wanted ${ZORVI_UNITY})
  endif()
  if(NOT wanted)
    return()
  endif()
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${ZORVI_UNITY_BATCH})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every file is an included one, so GCC takes a fixture in a file's
    # anonymous namespace for a header's type leaking out of it.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source NORMALIZE OUTPUT_VARIABLE absolute)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${absolute}")
    if(relative IN_LIST ZORVI_UNITY_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Warnings and standard for one of our own targets.
function(zorvi_target_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(ZORVI_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
endfunction()

# Precompiled headers: the Qt headers nearly every file of a target reads (and
# GoogleTest's, for a test program), parsed once instead of once per file. Each kind of
# target (core, gui, widgets, test) shares one precompiled header, made by a small
# object library of its own: one per target would be 150 MB each, seven gigabytes in all.
# ZORVI_PCH chooses them (-DZORVI_PCH=ON: a clean build in about a third of the time, in
# a tree four times the size). Both presets leave them off: a CI disk has been too small
# for a 2.4 GB tree before, ccache caches no compile that reads a precompiled header
# unless told to, and a build without them also proves that every file includes what
# it uses.
set(ZORVI_PCH_core <QByteArray> <QDir> <QFile> <QHash> <QList> <QString> <QStringList>
    <QVariant> <QVariantMap> <algorithm> <functional> <memory> <optional> <vector>)
set(ZORVI_PCH_gui ${ZORVI_PCH_core} <QImage> <QPainter> <QPainterPath>)
set(ZORVI_PCH_widgets ${ZORVI_PCH_gui} <QWidget>)
set(ZORVI_PCH_test ${ZORVI_PCH_core} <gtest/gtest.h>)
set(ZORVI_PCH_LIBS_core Qt6::Core)
set(ZORVI_PCH_LIBS_gui Qt6::Gui)
set(ZORVI_PCH_LIBS_widgets Qt6::Widgets)
set(ZORVI_PCH_LIBS_test Qt6::Core GTest::gtest)
function(zorvi_precompile target kind)
  if(NOT ZORVI_PCH)
    return()
  endif()
  set(donor zorvi_pch_${kind})
  if(NOT TARGET ${donor})
    set(empty "${PROJECT_BINARY_DIR}/zorvi_pch/${kind}.cpp")
    file(CONFIGURE OUTPUT "${empty}" CONTENT "// The precompiled headers' own translation unit.\n")
    add_library(${donor} OBJECT "${empty}")
    zorvi_target_defaults(${donor})
    target_link_libraries(${donor} PRIVATE ${ZORVI_PCH_LIBS_${kind}})
    set(cxx_headers)
    foreach(header IN LISTS ZORVI_PCH_${kind})
      list(APPEND cxx_headers "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
    endforeach()
    target_precompile_headers(${donor} PRIVATE ${cxx_headers})
  endif()
  get_target_property(options ${target} COMPILE_OPTIONS)
  get_target_property(donor_options ${donor} COMPILE_OPTIONS)
  if("${options}" STREQUAL "${donor_options}")
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    # Switches of its own (a library's -D_DEFAULT_SOURCE) make the shared header unusable.
    get_target_property(headers ${donor} PRECOMPILE_HEADERS)
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
endfunction()

# zorvi_add_module(NAME [AUTOMOC] SOURCES a.cpp b.cpp ... DEPENDS other modules
#                  [QT Core Gui ...] [LIBS third-party targets (private)])
# Creates the static library zorvi_NAME with the include root at src/.
# AUTOMOC turns on Qt's meta-object compiler; only the interface (src/ui, src/app)
# asks for it, the core stays plain C++ on Qt Core values.
function(zorvi_add_module name)
  cmake_parse_arguments(ARG "AUTOMOC" "" "SOURCES;DEPENDS;QT;LIBS;PUBLIC_LIBS" ${ARGN})
  add_library(zorvi_${name} STATIC ${ARG_SOURCES})
  if(ARG_AUTOMOC)
    set_target_properties(zorvi_${name} PROPERTIES AUTOMOC ON)
  endif()
  add_library(zorvi::${name} ALIAS zorvi_${name})
  zorvi_unity(zorvi_${name} module)
  target_include_directories(zorvi_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  zorvi_target_defaults(zorvi_${name})
  set(qt_components Core ${ARG_QT})
  list(REMOVE_DUPLICATES qt_components)
  foreach(component IN LISTS qt_components)
    target_link_libraries(zorvi_${name} PUBLIC Qt6::${component})
  endforeach()
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(zorvi_${name} PUBLIC zorvi::${dep})
  endforeach()
  if(ARG_LIBS)
    target_link_libraries(zorvi_${name} PRIVATE ${ARG_LIBS})
  endif()
  if(ARG_PUBLIC_LIBS)
    target_link_libraries(zorvi_${name} PUBLIC ${ARG_PUBLIC_LIBS})
  endif()
  set(pch core)
  if("Widgets" IN_LIST ARG_QT)
    set(pch widgets)
  elseif("Gui" IN_LIST ARG_QT)
    set(pch gui)
  endif()
  # At the end of the module's folder, once its own compile switches are known.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL zorvi_precompile [[zorvi_${name}]] ${pch})")
endfunction()

# zorvi_add_test(NAME [AUTOMOC] SOURCES ... DEPENDS modules [LIBS ...] [TOGETHER Suite...])
# One GoogleTest binary; every test runs with a ZORVI_HOME of its own under the build
# tree's scratch folder (tests/support) and the offscreen Qt platform, so nothing touches
# the user's files and parallel tests never share a library. Each case is a CTest test
# of its own, except the cases of a TOGETHER suite (GoogleTest's full suite name, e.g.
# Styles/ExportRender): they run as one CTest test of the suite's name, in one process,
# for cases that share an expensive result.
function(zorvi_add_test name)
  cmake_parse_arguments(ARG "AUTOMOC" "" "SOURCES;DEPENDS;LIBS;TOGETHER" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zorvi_target_defaults(${name})
  zorvi_unity(${name})
  if(ARG_AUTOMOC)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(${name} PRIVATE zorvi::${dep})
  endforeach()
  target_link_libraries(${name} PRIVATE zorvi_test_support GTest::gtest GTest::gtest_main
                                        ${ARG_LIBS})
  zorvi_precompile(${name} test)
  target_compile_definitions(${name} PRIVATE
    ZORVI_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    ZORVI_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZORVI_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The test list is read when CTest starts, not after each link: a build on a busy
  # machine never fails because a test program was slow to list its tests.
  set(apart)
  if(ARG_TOGETHER)
    list(TRANSFORM ARG_TOGETHER APPEND ".*" OUTPUT_VARIABLE together)
    list(JOIN together ":" together)
    set(apart TEST_FILTER "-${together}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    ${apart}
    # One variable per property: gtest_discover_tests (CMake 3.25) splits list values.
    PROPERTIES ENVIRONMENT "ZORVI_HOME=${CMAKE_CURRENT_BINARY_DIR}/home-${name}"
               ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
  foreach(suite IN LISTS ARG_TOGETHER)
    add_test(NAME ${suite} COMMAND ${name} --gtest_filter=${suite}.*)
    set_tests_properties(${suite} PROPERTIES
      ENVIRONMENT "ZORVI_HOME=${CMAKE_CURRENT_BINARY_DIR}/home-${name}"
      ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen"
      # A suite renamed away from its name here must not pass by running nothing.
      FAIL_REGULAR_EXPRESSION "Running 0 tests")
  endforeach()
endfunction()

# zorvi_add_bench(NAME SOURCES ... DEPENDS modules)
function(zorvi_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zorvi_target_defaults(${name})
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(${name} PRIVATE zorvi::${dep})
  endforeach()
  target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main ${ARG_LIBS})
  add_dependencies(zorvi_benchmarks ${name})
endfunction()
