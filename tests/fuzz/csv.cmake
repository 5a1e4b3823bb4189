# CSV files brought in for import (books, members): the import's reading and libcsv's records.
belvira_fuzz_target(csv SOURCES fuzz_csv.cpp LIBS belvira_exchange)
