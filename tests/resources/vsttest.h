// Ids of the test resource library "VstTest", shared by its script and the tests.
#pragma once

#define IDS_TEST_HELLO 1
#define IDS_TEST_EMPTY 2
#define IDS_TEST_ACCENTS 17
#define IDS_TEST_LONG 300
#define IDS_TEST_LAST 65535

// In the test program's own table: the name of the library to load.
#define IDS_PROGRAM_LIBRARY 1139

#define IDD_TEST_DIALOG 100
#define IDD_TEST_DIALOGEX 101
#define IDC_TEST_NAME 1001
#define IDC_TEST_COUNT 1002
#define IDC_TEST_LIST 1003
#define IDC_TEST_KIND 1004
#define IDC_TEST_FIRST (IDC_TEST_NAME + 10)
#define IDC_TEST_SECOND (IDC_TEST_FIRST + 1)

#define IDM_TEST_MENU 200
#define IDM_TEST_MENUEX 201
#define ID_TEST_OPEN 0x9001
#define ID_TEST_SAVE 0x9002
#define ID_TEST_EXIT 0x9003
#define ID_TEST_BOLD 0x9010
#define ID_TEST_ABOUT 0x9020

#define IDA_TEST 300
#define IDR_TEST_DATA 400
#define IDR_TEST_HELPMAP 101
#define RT_TEST_HELPMAP 0x1000

#define IDB_TEST 500
#define IDI_TEST 501
#define IDCUR_TEST 502

// Damaged blocks of the standard types, for the window system's loaders.
#define IDD_BAD_TRUNCATED 190
#define IDD_BAD_CLASS 191
#define IDM_BAD_TRUNCATED 290
#define IDA_BAD_SHORT 390
#define IDI_BAD_MISSING 590

// Not for the script: the compiler takes only the #define lines of a header.
inline int TestHeaderCodeIsIgnored() { return 0; }
