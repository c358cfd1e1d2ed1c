# The Debian package zarvo-macro-loader that CPack makes from the install
# rules (scripts/package-deb builds and checks it).
set(CPACK_PACKAGE_NAME zarvo-macro-loader)
set(CPACK_PACKAGE_VENDOR "Zarvo")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zarvo Macro Loader developers <developers@zarvo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Build, download and monitor the macros of Zarvo motion controllers")
set(CPACK_STRIP_FILES ON)

if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The stand-in toolchain kit in /usr/share/zarvo-macro-loader builds with these.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gcc-mipsel-linux-gnu, binutils-mipsel-linux-gnu")
  # CPack puts the summary in front as the first line.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The Zarvo Macro Loader finds the Zarvo motion controllers on the local\n"
    "networks, builds C macros for them with a PIC32 cross-compiler, downloads\n"
    "a macro into a controller's flash and verifies it, uploads the stored\n"
    "macro, starts and stops it, and shows its status, debug values and text\n"
    "messages.\n"
    "The package also holds zarvo, the same on the command line for scripts\n"
    "and for many controllers at once, zarvo-sim, a controller simulator, and\n"
    "zarvo-cmd, which runs the generated build script on Linux.")
  string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
endif()

include(CPack)
