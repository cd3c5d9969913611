# The help documents of resources/help. The editor opens them from the
# "help" folder of its program folder, beside the demo songs.
tonlet_files_beside_program(tonlet_help_files help "*")
