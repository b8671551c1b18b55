# Runs at install time: writes the menu entry with the full path of the
# program under the prefix being installed to, which cmake --install
# --prefix may choose only then. Expects PW_BINDIR, PW_DATADIR and
# PW_DESKTOP_TEMPLATE.
# dir (absolute, or under the prefix) joined with name, into out.
function(pw_installed_path out dir name)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}/${name}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}/${name}" PARENT_SCOPE)
  endif()
endfunction()

pw_installed_path(program "${PW_BINDIR}" pellwick)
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

pw_installed_path(entry "${PW_DATADIR}" applications/pellwick.desktop)
message(STATUS "Installing: $ENV{DESTDIR}${entry}")
configure_file("${PW_DESKTOP_TEMPLATE}" "$ENV{DESTDIR}${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
