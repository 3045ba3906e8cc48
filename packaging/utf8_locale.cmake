# Run by CPack before it writes the zip. The archive library takes file names
# in the locale's character set: under a locale that is not UTF-8 it cannot
# add "사용법.txt", and CPack's own error says no more than "Can't lstat".
# This one comes first and says what to do (CPack goes on to fail anyway).
foreach(variable LC_ALL LC_CTYPE LANG)
    if(NOT "$ENV{${variable}}" STREQUAL "")
        set(locale "$ENV{${variable}}")
        break()
    endif()
endforeach()
if(NOT locale MATCHES "[Uu][Tt][Ff]-?8")
    message(FATAL_ERROR "The package holds a file with a Korean name, which needs a UTF-8 "
                        "locale: run the build as LC_ALL=C.UTF-8 cmake --build ... --target package "
                        "(the locale now is \"${locale}\").")
endif()
