# The time every entry of the release's zips carries, in seconds since 1970:
# SOURCE_DATE_EPOCH when the one who builds sets it, else the time of the
# commit being built, else (sources without git) 1980-01-01, the earliest a
# zip can hold. Sets velmora_source_date; needs velmora_source_folder.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(velmora_source_date "$ENV{SOURCE_DATE_EPOCH}")
else()
    execute_process(COMMAND git -C "${velmora_source_folder}" log -1 --format=%ct
                    OUTPUT_VARIABLE velmora_source_date OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR NOT velmora_source_date MATCHES "^[0-9]+$")
        set(velmora_source_date 315532800)
    endif()
endif()
if(NOT velmora_source_date MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be seconds since 1970, not \"${velmora_source_date}\"")
endif()
