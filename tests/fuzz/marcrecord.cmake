# A catalogue server's MARCXML answer and the ISBN check (src/isbn).
belvira_fuzz_target(marcrecord SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_marcrecord.cpp
                    LIBS belvira_isbn)
