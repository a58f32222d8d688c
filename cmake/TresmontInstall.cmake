# Where an install puts the program on a Linux desktop, and the Debian
# package made from that install (scripts/package).
#
#   bin/tresmont, bin/tresmont-cli
#   share/tresmont/            language files and the message pictures
#   share/applications/        the desktop entry
#   share/icons/hicolor/       the program's icon in the theme's sizes
#   share/man/man1/            the manual page of tresmont-cli
#   lib/udev/rules.d/          access to the controller for the plugdev group
set(tresmont_data ${CMAKE_INSTALL_DATADIR}/tresmont)

if(TARGET tresmont-cli)
  install(TARGETS tresmont-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # The manual page is tresmont-cli's own --help, made with help2man.
  find_program(TRESMONT_HELP2MAN help2man)
  if(TRESMONT_HELP2MAN)
    set(man_page ${CMAKE_BINARY_DIR}/share/man/man1/tresmont-cli.1)
    add_custom_command(
      OUTPUT ${man_page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/man/man1
      COMMAND ${TRESMONT_HELP2MAN} --no-info --no-discard-stderr
              "--name=headless commands of the Tresmont foam cutter program"
              --output=${man_page} $<TARGET_FILE:tresmont-cli>
      COMMAND gzip -9nf ${man_page}
      DEPENDS tresmont-cli
      COMMENT "Writing the manual page of tresmont-cli")
    add_custom_target(tresmont_manual_page ALL DEPENDS ${man_page}.gz)
    install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    message(STATUS "help2man not found: tresmont-cli's manual page is not made")
  endif()
endif()

file(GLOB language_sources ${CMAKE_SOURCE_DIR}/resources/Tresmont_*.xml)
foreach(f ${language_sources})
  get_filename_component(name ${f} NAME)
  install(FILES ${TRESMONT_PROGRAM_DIR}/${name} DESTINATION ${tresmont_data})
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/udev/70-tresmont.rules DESTINATION lib/udev/rules.d)

if(TARGET tresmont)
  install(TARGETS tresmont RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${TRESMONT_PROGRAM_DIR}/Icons DESTINATION ${tresmont_data})
  install(DIRECTORY ${TRESMONT_ICON_THEME_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/tresmont.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tresmont)
set(CPACK_PACKAGE_VENDOR Quorvant)
set(CPACK_PACKAGE_CONTACT "Quorvant")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control program of the Tresmont CNC hot-wire foam cutter")
set(CPACK_PACKAGE_DESCRIPTION
    "Opens cut files (HPGL, DXF, AI/EPS, G-code), joins their contours into one wire path, writes it as a program for the controller and cuts it on the machine over USB, or on the built-in virtual cutter.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/postinst ${CMAKE_SOURCE_DIR}/packaging/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
