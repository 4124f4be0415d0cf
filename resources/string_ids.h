// The player's user-interface string ids: one table, shared by the code that
// loads the texts and by the string table that holds them.
#pragma once

// Message boxes
#define IDS_NOTICE_CAPTION            101    // caption of the player's warning boxes
#define IDS_PAGE_BLOCKED              102    // this page may not play videos
#define IDS_LINK_BLOCKED              232    // this link may not be played

// Notes in the note bar
#define IDS_CONNECTING                107    // connecting to the task
#define IDS_SPEED_PREFIX              10034  // "speed:" before the download speed
#define IDS_BUFFERING                 10036  // buffering, with the percentage (%d %%)
#define IDS_VOLUME_PREFIX             10329  // "volume:" before the volume
#define IDS_CANCEL                    10207  // "un-" put before "mute"
#define IDS_CHANNEL_PREFIX            10261  // before the sound channel name
#define IDS_ASPECT_PREFIX             353    // "aspect ratio:" before the mode
#define IDS_ASPECT_DEFAULT            10570  // the default aspect mode
#define IDS_LIMITED_SPEED_MODE        10648  // the desktop player limits the speed
#define IDS_AUTO_MODE                 10167  // ... in automatic mode
#define IDS_SKIP_FORWARD              453    // jumped forward %d seconds
#define IDS_SKIP_BACKWARD             454    // jumped back %d seconds
#define IDS_PLAY_FAILED               1008   // the media engine refused the link
#define IDS_TASK_LINK_INVALID         10656  // adding the task failed with -13
#define IDS_TASK_UNAVAILABLE          10665  // adding the task failed with -22
#define IDS_TASK_NETWORK_ERROR        10044  // adding the task failed with -14
#define IDS_TASK_OPEN_FAILED          10610  // any other failure to add or fetch the task
#define IDS_ENHANCE_ON                10345  // image enhancement switched on
#define IDS_ENHANCE_OFF               10346  // image enhancement switched off

// Acceleration (buttons' tooltips and note values 0 to 8)
#define IDS_ACCEL_OFF                 10727  // switch acceleration off; note value 0
#define IDS_ACCEL_ON                  10726  // switch acceleration on; note value 1
#define IDS_ACCEL_CONNECTING          10728  // note value 2
#define IDS_ACCEL_ACTIVE              10729  // note value 3
#define IDS_ACCEL_PAUSED              10730  // note value 4
#define IDS_ACCEL_UNSUPPORTED         10731  // note value 5
#define IDS_ACCEL_BUSY                10732  // note value 6
#define IDS_ACCEL_FINISHED            10734  // note value 7
#define IDS_ACCEL_FAILED              10735  // note value 8

// Control-bar tooltips and the play/pause texts
#define IDS_PLAY                      393    // play
#define IDS_PAUSE                     394    // pause; also the paused note
#define IDS_SEEK_TIP                  395    // the seek slider
#define IDS_MUTE                      399    // mute
#define IDS_VOLUME_TIP                400    // the volume slider
#define IDS_FULLSCREEN                416    // enter full screen
#define IDS_EXIT_FULLSCREEN           417    // leave full screen
#define IDS_SNAPSHOT                  425    // take a snapshot
#define IDS_ENHANCE_ON_TIP            443    // switch image enhancement on
#define IDS_ENHANCE_OFF_TIP           444    // switch image enhancement off
#define IDS_3D_BUTTON_TIP             11121  // open the 2D-to-3D panel

// Context menu and snapshots
#define IDS_ADD_TO_CLOUD              174    // menu item: add the film to cloud storage
#define IDS_DUB                       10660  // audio-stream menu items: "dub" N name
#define IDS_SNAPSHOT_FOLDER_INVALID   10619  // the snapshot folder cannot be created
#define IDS_SAVE_FILE_FAILED          10045  // the picture could not be taken
#define IDS_SAVE                      10623  // "save", between "snapshot" and "failed"
#define IDS_SUCCEEDED                 10176  // succeeded
#define IDS_FAILED                    10177  // failed

// Skip-credits bar
#define IDS_OPENING_LENGTH            500    // length of this episode's opening credits
#define IDS_ENDING_LENGTH             501    // length of this episode's end credits
#define IDS_MINUTES_UNIT              502    // minutes
#define IDS_SECONDS_UNIT              503    // seconds
#define IDS_SKIP_ALWAYS               504    // do the same from now on
#define IDS_DONT_SKIP                 505    // do not skip
#define IDS_SKIP                      506    // skip

// Private-list tip
#define IDS_PRIVATE_TIP               11051  // %d%% of users made this film private
#define IDS_MOVE_TO_PRIVATE           11052  // move to the private list

// 2D-to-3D panel
#define IDS_3D_FORMAT_CAPTION         11120  // conversion format
#define IDS_3D_SHOWMODE_CAPTION       11122  // colour scheme
#define IDS_3D_PARALLAX_CAPTION       11123  // parallax
#define IDS_3D_VIEWANGLE_CAPTION      11124  // picture layout
#define IDS_3D_RED_GREEN              11125  // colour 1
#define IDS_3D_RED_BLUE               11126  // colour 0
#define IDS_3D_BROWN_BLUE             11127  // colour 2
#define IDS_3D_LEFT_RIGHT             11128  // layout 0
#define IDS_3D_RIGHT_LEFT             11129  // layout 1
#define IDS_3D_TOP_BOTTOM             11130  // layout 2
#define IDS_3D_BOTTOM_TOP             11131  // layout 3
#define IDS_3D_FORMAT_NONE            11132  // format 0: not converted
#define IDS_3D_FORMAT_2D_TO_3D        11133  // format 1
#define IDS_3D_FORMAT_3D_VIDEO        11134  // format 2
#define IDS_3D_FORMAT_3D_TO_2D        11135  // format 3
#define IDS_3D_NEAR                   11139  // parallax slider, near end
#define IDS_3D_FAR                    11140  // parallax slider, far end
#define IDS_3D_VIEW_LEFT              11148  // view 0
#define IDS_3D_VIEW_RIGHT             11149  // view 1
#define IDS_3D_VIEW_TOP               11150  // view 2
#define IDS_3D_VIEW_BOTTOM            11151  // view 3
#define IDS_3D_VIEWCHOOSE_CAPTION     11152  // picture kept
#define IDS_3D_DESC_NONE              11155  // description of format 0
#define IDS_3D_DESC_2D_TO_3D          11156  // description of format 1
#define IDS_3D_DESC_3D_VIDEO          11157  // description of format 2
#define IDS_3D_DESC_3D_TO_2D          11158  // description of format 3
#define IDS_3D_RESTORE                11159  // restore the default parallax
