# What `cmake --install` puts where outside Windows: the programs, and the desktop
# entry, the icons, the AppStream metainfo, the manual pages and the stand-in
# PIC32 toolchain kit with its example macros.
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

  install(DIRECTORY ${CMAKE_SOURCE_DIR}/tools/pic32-toolchain/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/zarvo-macro-loader/pic32-toolchain USE_SOURCE_PERMISSIONS)
endif()
