# What `cmake --install` puts where outside Windows: the programs, and the desktop
# entry, the icons, the AppStream metainfo, the manual pages, the copyright
# file and changelog, zarvo's shell completions and the stand-in PIC32
# toolchain kit with its example macros.
include(GNUInstallDirs)

# The loader starts zarvo-cmd from its own folder: every program goes to bin.
# zarvo is installed when the tree has it.
set(zarvo_programs ZarvoMacroLoader zarvo zarvo-sim zarvo-cmd)
foreach(program IN LISTS zarvo_programs)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

if(UNIX AND NOT APPLE)
  set(app_id com.zarvo.MacroLoader)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/${app_id}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/${app_id}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 16 24 32 48 64 128)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/zarvo-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${app_id}.png)
  endforeach()

  # Manual pages, compressed as Debian keeps them.
  set(manual_pages)
  foreach(program IN LISTS zarvo_programs)
    set(page ${CMAKE_SOURCE_DIR}/resources/man/${program}.1)
    if(TARGET ${program} AND EXISTS ${page})
      set(compressed ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
      add_custom_command(OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1\"" ${page} ${compressed}
        DEPENDS ${page} VERBATIM)
      list(APPEND manual_pages ${compressed})
    endif()
  endforeach()
  add_custom_target(manual_pages ALL DEPENDS ${manual_pages})
  install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # The copyright file and the changelog where Debian keeps them.
  set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc/zarvo-macro-loader)
  set(changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/packaging/debian/changelog ${changelog}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog VERBATIM)
  add_custom_target(changelog ALL DEPENDS ${changelog})
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${changelog} DESTINATION ${doc_folder})

  # zarvo's shell completions, written by zarvo itself from its --help table.
  if(TARGET zarvo)
    set(completions)
    foreach(shell_and_file bash:zarvo zsh:_zarvo fish:zarvo.fish)
      string(REPLACE ":" ";" shell_and_file ${shell_and_file})
      list(GET shell_and_file 0 shell)
      list(GET shell_and_file 1 file)
      set(script ${CMAKE_BINARY_DIR}/completion/${shell}/${file})
      add_custom_command(OUTPUT ${script}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/completion/${shell}
        COMMAND sh -c "\"$0\" completion $1 > \"$2\"" $<TARGET_FILE:zarvo> ${shell} ${script}
        DEPENDS zarvo VERBATIM)
      list(APPEND completions ${script})
    endforeach()
    add_custom_target(completions ALL DEPENDS ${completions})
    install(FILES ${CMAKE_BINARY_DIR}/completion/bash/zarvo
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
    install(FILES ${CMAKE_BINARY_DIR}/completion/zsh/_zarvo DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
    install(FILES ${CMAKE_BINARY_DIR}/completion/fish/zarvo.fish
            DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
  endif()

  set(kit_folder zarvo-macro-loader/pic32-toolchain)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/tools/pic32-toolchain/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/${kit_folder} USE_SOURCE_PERMISSIONS)
  # The programs look for the kit in ../share beside their own folder: the
  # build tree links the source tree's kit there, so its programs find it too.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/share/zarvo-macro-loader)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/tools/pic32-toolchain ${CMAKE_BINARY_DIR}/share/${kit_folder} SYMBOLIC)
endif()
