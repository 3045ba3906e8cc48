# Writes a text file the way Notepad on Windows 7 shows it right: CRLF line
# ends and, with MARK, UTF-8 with a byte-order mark (without one, Notepad
# reads the bytes in the system's ANSI code page). The source may have LF or
# CRLF line ends and a mark already, as a checkout on Windows gives it.
#   cmake -DSOURCE=<file> -DTARGET=<file> [-DMARK=ON] -P windows_text.cmake
string(ASCII 239 187 191 mark)
file(READ "${SOURCE}" text)
string(FIND "${text}" "${mark}" at)
if(at EQUAL 0)
    string(SUBSTRING "${text}" 3 -1 text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
if(MARK)
    set(text "${mark}${text}")
endif()
file(WRITE "${TARGET}" "${text}")
