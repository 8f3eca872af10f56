# Installation: the shared library, the public headers, a pkg-config file and a
# CMake package, so that downstream projects use
#   find_package(LabelPrinterSDK) + target_link_libraries(app LabelPrinterSDK::LabelPrinterSDK)
# or
#   pkg-config --cflags --libs LabelPrinterSDK
include(CMakePackageConfigHelpers)

set(LPSDK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/LabelPrinterSDK)

install(TARGETS LabelPrinterSDK EXPORT LabelPrinterSDKTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.h")
# The licence and the list of changes, beside the other packages' documents.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(EXPORT LabelPrinterSDKTargets NAMESPACE LabelPrinterSDK:: DESTINATION ${LPSDK_CMAKE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/LabelPrinterSDKConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/LabelPrinterSDKConfig.cmake
                              INSTALL_DESTINATION ${LPSDK_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/LabelPrinterSDKConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/LabelPrinterSDKConfig.cmake
              ${PROJECT_BINARY_DIR}/LabelPrinterSDKConfigVersion.cmake
        DESTINATION ${LPSDK_CMAKE_DIR})

# The pkg-config file finds its prefix from its own place (${pcfiledir}), so an
# installed tree stays usable wherever it is installed or copied to.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(LPSDK_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH LPSDK_PC_UP "/root/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/root")
  string(REGEX REPLACE "/$" "" LPSDK_PC_UP "${LPSDK_PC_UP}")
  set(LPSDK_PC_PREFIX "\${pcfiledir}/${LPSDK_PC_UP}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(LPSDK_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(LPSDK_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(LPSDK_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(LPSDK_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/LabelPrinterSDK.pc.in
               ${PROJECT_BINARY_DIR}/LabelPrinterSDK.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/LabelPrinterSDK.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
