# Runs at install time: writes the menu entry with the full path of the
# program under the prefix being installed to, which cmake --install
# --prefix may choose only then. Expects PW_BINDIR, PW_DATADIR and
# PW_DESKTOP_TEMPLATE.
if(IS_ABSOLUTE "${PW_BINDIR}")
  set(program "${PW_BINDIR}/pellwick")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${PW_BINDIR}/pellwick")
endif()
# Quoted as the desktop entry format asks: inside double quotes a
# backslash escapes ", `, $ and \, and the value's own escapes double the
# backslash again; a field code % is written %%.
set(quoted "${program}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
foreach(c "\"" "`" "$")
  string(REPLACE "${c}" "\\${c}" quoted "${quoted}")
endforeach()
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(PW_DESKTOP_EXEC "\"${quoted}\"")

if(IS_ABSOLUTE "${PW_DATADIR}")
  set(entry "${PW_DATADIR}/applications/pellwick.desktop")
else()
  set(entry "${CMAKE_INSTALL_PREFIX}/${PW_DATADIR}/applications/pellwick.desktop")
endif()
message(STATUS "Installing: $ENV{DESTDIR}${entry}")
configure_file("${PW_DESKTOP_TEMPLATE}" "$ENV{DESTDIR}${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
