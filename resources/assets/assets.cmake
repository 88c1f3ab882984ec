# Gui assets compiled into the program, by resource id (resources/AssetIds.h).
# The files are made by tools/assets/generate.sh and committed.
set(_tb_assets
  257=builtin_skin.bin
  180=click.wav
  181=menu_pop.wav
  127=digits_large_1x.png     263=digits_large_2x.png
  199=digits_rate_1x.png      264=digits_rate_2x.png
  129=digits_paren_1x.png     265=digits_paren_2x.png
  139=digits_medium_1x.png    267=digits_medium_2x.png
  144=digits_small_1x.png     266=digits_small_2x.png
  166=digits_binary_1x.png    268=digits_binary_2x.png
  201=caption_indicators_1x.png 271=caption_indicators_2x.png
  125=caption_mem_simple_1x.png 269=caption_mem_simple_2x.png
  202=caption_mem_1x.png      270=caption_mem_2x.png
  207=caption_stack_1x.png    277=caption_stack_2x.png
  147=caption_tip_1x.png      273=caption_tip_2x.png
  244=caption_counts_1x.png   272=caption_counts_2x.png
  189=field_box_1x.png        262=field_box_2x.png
  119=arrow_open_1x.png       261=arrow_open_2x.png
  120=arrow_closed_1x.png     260=arrow_closed_2x.png
  157=check_box_1x.png        274=check_box_2x.png
  278=preview_buttons_1x.png  279=preview_buttons_2x.png
  301=app_icon_16.png  302=app_icon_22.png  303=app_icon_24.png  304=app_icon_32.png
  305=app_icon_48.png  306=app_icon_64.png  307=app_icon_128.png 308=app_icon_256.png
  311=tool_copy_1x.png        312=tool_copy_2x.png
  313=tool_paste_1x.png       314=tool_paste_2x.png
  315=tool_undo_1x.png        316=tool_undo_2x.png
  317=tool_save_1x.png        318=tool_save_2x.png
  321=strip_menu_zh_1x.png    322=strip_menu_zh_2x.png
  323=strip_menu_en_1x.png    324=strip_menu_en_2x.png
  325=strip_mode_zh_1x.png    326=strip_mode_zh_2x.png
  327=strip_mode_en_1x.png    328=strip_mode_en_2x.png
  329=strip_options_zh_1x.png 330=strip_options_zh_2x.png
  331=strip_options_en_1x.png 332=strip_options_en_2x.png
)
foreach(_item IN LISTS _tb_assets)
  string(REGEX MATCH "^([0-9]+)=(.+)$" _m "${_item}")
  list(APPEND TB_ASSET_ITEMS "${CMAKE_MATCH_1}=${CMAKE_CURRENT_LIST_DIR}/${CMAKE_MATCH_2}")
  list(APPEND TB_ASSET_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/${CMAKE_MATCH_2}")
endforeach()
