// Resource ids of the filter file dialog and its information dialog: templates, controls,
// texts and the profile keys of the dialog's remembered settings. The resource script includes
// this header for its #define lines.
#pragma once

// Templates.
#define IDD_FILTER_FILE 24844
#define IDD_FILTER_FILE_OLD 24845
#define IDD_FILTER_INFO 24850

// Controls of the file dialog's template.
#define IDC_FLT_PREVIEW 60001
#define IDC_FLT_PREVIEW_CHECK 60002
#define IDC_FLT_RECENT 60003
#define IDC_FLT_PAGE_BAR 60004
#define IDC_FLT_MODE 60005
#define IDC_FLT_DETAILS 60006
#define IDC_FLT_INFO_BUTTON 60016
#define IDC_FLT_INFO_TEXT 60024
#define IDC_FLT_LINK 60026
#define IDC_FLT_SIZE_LABEL 60027
#define IDC_FLT_SIZE_LINE 60028
#define IDC_FLT_NO_OPTIONS 60031
#define IDC_FLT_FORMAT_LABEL 60032
#define IDC_FLT_FORMAT_LINE 60033
#define IDC_FLT_LENGTH 60034
#define IDC_FLT_LENGTH_UNITS 60035
#define IDC_FLT_LENGTH_BOX 60036
#define IDC_FLT_PLACE_GROUP 60037
#define IDC_FLT_PLACE_NEW 60038
#define IDC_FLT_PLACE_SLIDE 60039
#define IDC_FLT_OK 60045
#define IDC_FLT_CANCEL 60046
#define IDC_FLT_PROGRESS_PLACE 60048
#define IDC_FLT_THIS_PAGE 60050
#define IDC_FLT_PLACE_PAGE 60051

// Controls of the information dialog.
#define IDC_FLT_DETAIL1 60040
#define IDC_FLT_DETAIL2 60041
#define IDC_FLT_DETAIL4 60042
#define IDC_FLT_DETAIL3 60043

// Texts.
#define IDS_FLT_TITLE 24870
#define IDS_FLT_MODE_FIRST 24872
#define IDS_FLT_DETAILS_SHOWN 24922
#define IDS_FLT_DETAILS_HIDDEN 24923
#define IDS_FLT_COLOURS_1 24924
#define IDS_FLT_COLOURS_4 24925
#define IDS_FLT_COLOURS_GREY 24926
#define IDS_FLT_COLOURS_8 24927
#define IDS_FLT_COLOURS_24 24928
#define IDS_FLT_COLOURS_32 24929
#define IDS_FLT_COLOURS_OTHER 24930
#define IDS_FLT_OK_CAPTION 24931

// The profile section of the dialog's settings and its keys.
#define IDS_FLT_KEY_FOLDER 24943
#define IDS_FLT_KEY_PREVIEW 24944
#define IDS_FLT_KEY_MODE 24945
#define IDS_FLT_KEY_NO_OPTIONS 24946
#define IDS_FLT_KEY_PLACEMENT 24947
#define IDS_FLT_SECTION 24950
#define IDS_FLT_KEY_DETAILS 24952
