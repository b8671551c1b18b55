# Shared build settings: one warnings target that every library links, and
# helpers that turn a source folder into a library or a test executable.

add_library(pw_warnings INTERFACE)
target_compile_options(pw_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
  -Wconversion -Wsign-conversion)
if(PELLWICK_WERROR)
  target_compile_options(pw_warnings INTERFACE -Werror)
endif()
if(PELLWICK_SANITIZE)
  target_compile_options(pw_warnings INTERFACE -fsanitize=address,undefined
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(pw_warnings INTERFACE -fsanitize=address,undefined)
endif()

# The fuzz build instruments every library for coverage and runs it under
# the address and undefined-behaviour sanitizers; any undefined behaviour
# stops the run, so that libFuzzer keeps the input.
if(PELLWICK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PELLWICK_FUZZ needs clang: configure with CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Qt strictness: every conversion between bytes and QString is spelled out,
# which matters because pages and list files are Windows-1252 bytes.
add_library(pw_qt_strict INTERFACE)
target_compile_definitions(pw_qt_strict INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_KEYWORDS)

# pw_library(NAME DIR <dir> [QT] [DEPS ...] [EXCLUDE <file> ...])
# Builds every .cpp directly in <dir>, but the EXCLUDE ones, into a static
# library.
function(pw_library name)
  cmake_parse_arguments(PW "QT" "DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PW_DIR}/*.cpp)
  foreach(excluded ${PW_EXCLUDE})
    list(REMOVE_ITEM sources ${PW_DIR}/${excluded})
  endforeach()
  file(GLOB headers CONFIGURE_DEPENDS ${PW_DIR}/*.h)
  if(NOT sources)
    # A subsystem without code yet still gives its dependents a target.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${PW_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${PW_DEPS} PRIVATE pw_warnings)
  if(PW_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PUBLIC Qt6::Widgets pw_qt_strict)
  endif()
endfunction()

# pw_test(NAME DIR <dir> [QT] [DEPS ...])
# One GoogleTest executable from every *_test.cpp in <dir>.
function(pw_test name)
  cmake_parse_arguments(PW "QT" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PW_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${PW_DEPS} pw_test_support GTest::gtest GTest::gmock pw_warnings)
  if(PW_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE pw_test_support_gui Qt6::Widgets Qt6::Test pw_qt_strict)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE PW_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    # One value each: a list here would be split into more properties.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "LC_ALL=set:C.UTF-8"
    TIMEOUT 120)
endfunction()
