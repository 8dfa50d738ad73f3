# gig_add_test(NAME SOURCES ... DEPENDS ...)
# One GoogleTest executable; every test runs headless in a fresh temporary current folder
# (see tests/support/gig_test_main.cpp).
function(gig_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE gig_testsupport ${ARG_DEPENDS})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300)
endfunction()
