# Every path `cmake --install` and the Debian package put files in, named
# once, relative to the install prefix. The defaults are GNU's (the commands
# in bin/, the data in share/echo-maze); scripts/package.sh chooses Debian's
# games layout: the commands in games/, the data in share/games/echo-maze.
# The programs find their shipped data (platform/common/player_folder.cpp)
# by the relative paths worked out at the end, so an installed tree works
# under any prefix.
include(GNUInstallDirs)

set(ECHO_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
    "Where echo-maze and echo-maze-setup are installed, relative to the prefix (Debian: games)")
set(ECHO_INSTALL_LIBEXEC_DIR ${CMAKE_INSTALL_LIBEXECDIR}/echo-maze CACHE STRING
    "Where setup's machines (setup-window, setup-terminal) are installed, relative to the prefix")
set(ECHO_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/echo-maze CACHE STRING
    "Where the shipped pictures and maps are installed, relative to the prefix (Debian: share/games/echo-maze)")
# Desktop files go where the desktops look for them, whatever the layout.
set(ECHO_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/echo-maze)
set(ECHO_INSTALL_MAN6_DIR ${CMAKE_INSTALL_MANDIR}/man6)
set(ECHO_INSTALL_APPLICATIONS_DIR ${CMAKE_INSTALL_DATADIR}/applications)
set(ECHO_INSTALL_METAINFO_DIR ${CMAKE_INSTALL_DATADIR}/metainfo)
set(ECHO_INSTALL_MIME_DIR ${CMAKE_INSTALL_DATADIR}/mime/packages)
set(ECHO_INSTALL_ICONS_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

foreach(dir ECHO_INSTALL_PROGRAM_DIR ECHO_INSTALL_LIBEXEC_DIR ECHO_INSTALL_DATA_DIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the install prefix: '${${dir}}'")
  endif()
endforeach()

# The shipped data seen from the folder of a command and from the folder of
# setup's machines.
file(RELATIVE_PATH ECHO_DATA_FROM_PROGRAMS /prefix/${ECHO_INSTALL_PROGRAM_DIR}
     /prefix/${ECHO_INSTALL_DATA_DIR})
file(RELATIVE_PATH ECHO_DATA_FROM_LIBEXEC /prefix/${ECHO_INSTALL_LIBEXEC_DIR}
     /prefix/${ECHO_INSTALL_DATA_DIR})
# setup's machines seen from the folder of its launcher, which starts only
# those (setup/launcher.cpp).
file(RELATIVE_PATH ECHO_MACHINES_FROM_PROGRAMS /prefix/${ECHO_INSTALL_PROGRAM_DIR}
     /prefix/${ECHO_INSTALL_LIBEXEC_DIR})
