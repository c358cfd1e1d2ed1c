# The Windows packages: a portable zip and an NSIS installer with a Start
# menu entry and an uninstaller. Both hold the programs, a short README and
# the licence texts of what is linked into them.
install(TARGETS ZarvoMacroLoader zarvo-sim RUNTIME DESTINATION .)
if(TARGET zarvo)
  install(TARGETS zarvo RUNTIME DESTINATION .)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/windows/README.txt DESTINATION .)
install(DIRECTORY ${ZARVO_WINDOWS_PREFIX}/share/licences/ DESTINATION licences)

set(CPACK_PACKAGE_NAME "ZarvoMacroLoader")
set(CPACK_PACKAGE_VENDOR "Zarvo")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Builds, downloads and monitors macros of Zarvo motion controllers")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Zarvo Macro Loader")
set(CPACK_PACKAGE_FILE_NAME "ZarvoMacroLoader-${PROJECT_VERSION}-windows-x64")
set(CPACK_PACKAGE_EXECUTABLES "ZarvoMacroLoader" "Zarvo Macro Loader")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/packaging/windows/README.txt)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_NSIS_INSTALLED_ICON_NAME "ZarvoMacroLoader.exe")
set(CPACK_NSIS_MUI_ICON ${CMAKE_SOURCE_DIR}/resources/zarvo.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_SOURCE_DIR}/resources/zarvo.ico)
set(CPACK_NSIS_DISPLAY_NAME "Zarvo Macro Loader")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer for a 64-bit program (no 32-bit Windows layer needed).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_GENERATOR "ZIP;NSIS64")
include(CPack)
