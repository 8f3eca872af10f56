# Shell-driven tests of the lpsdk tool (tests/tools/lpsdk_cli.sh): the tool and
# the simulator are started through the cross emulator, so every build holds
# the same test names and runs them.
add_executable(lpsdk_discovery_responder ${CMAKE_CURRENT_LIST_DIR}/discovery_responder.c)
set(lpsdk_cli_script ${CMAKE_CURRENT_LIST_DIR}/lpsdk_cli.sh)
set(lpsdk_cli_work ${CMAKE_CURRENT_BINARY_DIR}/lpsdk-cli)

# The languages whose answerer the simulator has: one row each. A language not
# listed is still a test, which reports the skip until its row is added.
set(LPSDK_CLI_SIM_LANGUAGES vexz vexe vexc vext vexa)
# The languages whose preview interpreter the library has: the tool's preview
# is checked in these.
set(LPSDK_CLI_PREVIEW_LANGUAGES vexz vexe vexc vext vexa)
set(lpsdk_cli_cases bad-input serial other-port conventions discover readme)
foreach(language vexz vexe vexc vext vexa)
  list(APPEND lpsdk_cli_cases sim-${language})
endforeach()
foreach(case IN LISTS lpsdk_cli_cases)
  string(REPLACE "-" "_" name "lpsdk_${case}")
  string(REGEX REPLACE "^sim-" "" language "${case}")
  if(case MATCHES "^sim-" AND NOT language IN_LIST LPSDK_CLI_SIM_LANGUAGES)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo
             "skipped: the simulator has no ${language} answerer in this tree yet")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: ")
    continue()
  endif()
  add_test(NAME ${name}
           COMMAND ${lpsdk_cli_script} ${case} ${lpsdk_cli_work}/${case} ${PROJECT_SOURCE_DIR}
                   $<TARGET_FILE:lpsdk> $<TARGET_FILE:lpsdk-sim>
                   $<TARGET_FILE:lpsdk_discovery_responder> ${CMAKE_CROSSCOMPILING_EMULATOR})
  string(JOIN " " preview_languages ${LPSDK_CLI_PREVIEW_LANGUAGES})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 SKIP_REGULAR_EXPRESSION "skipped: "
                       ENVIRONMENT "LPSDK_CLI_PREVIEW_LANGUAGES=${preview_languages}")
endforeach()
# Namespaces are a machine-wide resource: one discovery test at a time.
set_tests_properties(lpsdk_discover PROPERTIES RESOURCE_LOCK network_namespaces)

# The tool's own parsing, tested in the tools test program.
target_sources(test_tools PRIVATE ${PROJECT_SOURCE_DIR}/tools/lpsdk/Support.cpp)
target_include_directories(test_tools PRIVATE ${PROJECT_SOURCE_DIR}/tools/lpsdk)
