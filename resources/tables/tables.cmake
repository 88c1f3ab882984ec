# The built-in tables: readable sources compiled by tb_tables into the binary
# layouts the program reads (units 165, currencies 230, constants 231).
add_executable(tb_tables ${PROJECT_SOURCE_DIR}/tools/tables/tables.cpp)
target_link_libraries(tb_tables PRIVATE tb_utf)

set(tb_tables_dir ${CMAKE_CURRENT_LIST_DIR})
foreach(item IN ITEMS "165;units;units" "230;currencies;currencies" "231;constants;constants")
  list(GET item 0 id)
  list(GET item 1 kind)
  list(GET item 2 source)
  set(out ${PROJECT_BINARY_DIR}/generated/table_${id}.bin)
  add_custom_command(OUTPUT ${out}
    COMMAND tb_tables ${kind} ${tb_tables_dir}/${source}.txt ${out}
    DEPENDS tb_tables ${tb_tables_dir}/${source}.txt
    COMMENT "Compiling the ${kind} table")
  list(APPEND TB_RAW_ITEMS "${id}=${out}")
  list(APPEND TB_RAW_DEPENDS ${out})
endforeach()
