// The player's context menu: the menu resource and its command ids, shared by
// the resource script that holds the menu and the code that answers it.
#pragma once

#define IDR_CONTEXT_MENU              201    // menu resource; its first sub-menu is the context menu

#define IDM_PLAY_PAUSE                11000  // play or pause; its text follows the play state
#define IDM_ORIGINAL_SIZE             11002  // leave full screen
#define IDM_FULL_NORMAL               11003  // full screen with the control bar
#define IDM_FULL_CINEMA               11004  // full screen without the control bar
#define IDM_MUTE                      11010  // mute, checked while muted
#define IDM_CHANNEL_STEREO            11011  // sound channels 0..4, in this order
#define IDM_CHANNEL_LEFT              11012
#define IDM_CHANNEL_RIGHT             11013
#define IDM_CHANNEL_MIXED             11014
#define IDM_CHANNEL_SURROUND          11015
#define IDM_HAND_OFF                  11016  // play in the desktop player
#define IDM_REPORT_PAGE               11017  // report the page
#define IDM_ADD_TO_CLOUD              11018  // inserted at run time before the last two items
#define IDM_ACCELERATION              32778  // acceleration, checked while on
#define IDM_ASPECT_DEFAULT            32812  // aspect modes 0, 1, 2
#define IDM_ASPECT_4X3                32814
#define IDM_ASPECT_16X9               32815
#define IDM_AUDIO_STREAM_FIRST        31419  // audio streams, inserted at run time before IDM_REPORT_PAGE
#define IDM_AUDIO_STREAM_LAST         31478
#define IDM_AUDIO_SEPARATOR           31479  // the separator after the audio streams
