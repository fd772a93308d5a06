# The demo game: generated placeholder resources packed into game/Resource/*.rpd.
add_custom_target(hlc_demo)
