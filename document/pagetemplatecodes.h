// Codes of the page templates and attribute templates of the resource library. The resource
// script includes this header for its #define lines, so the templates and the builder agree.
#pragma once

// Template ids (RCDATA).
#define PTPL_MASTERS 9002
#define PTPL_SLIDE_LAYOUTS 9003
#define PTPL_HANDOUT_LAYOUTS 9004
#define PTPL_SPEAKER_NOTE_LAYOUTS 9005
#define PTPL_ATTR_TITLE 9050
#define PTPL_ATTR_BODY 9051
#define PTPL_ATTR_HF_PRIMARY 9052
#define PTPL_ATTR_HF_SECONDARY 9053
#define PTPL_ATTR_TEXT 9054
#define PTPL_ATTR_BODY_LEVEL0 9060

// Every template ends with this word.
#define PTPL_END 9000

// Page template items: a code word, then its operands (an id word, a string, or a rectangle of
// four percent words x1, y1, x2, y2 from the page's top-left corner, 0 for the page's edge).
#define PTPL_PAGE 9001
#define PTPL_TEMPLATE_ID 9006
#define PTPL_NAME 9007
#define PTPL_MASTER 9100
#define PTPL_NEXT_MASTER_ELEMENT 9101
#define PTPL_TITLE 9110
#define PTPL_TITLE2 9111
#define PTPL_BODY 9112
#define PTPL_HF_PRIMARY 9113
#define PTPL_HF_SECONDARY 9114
#define PTPL_TITLE3 9200
#define PTPL_BODY2 9210
#define PTPL_TITLE4 9220
#define PTPL_HF_PRIMARY2 9230
#define PTPL_HF_SECONDARY2 9231
#define PTPL_SLIDE_PICTURE 9250
#define PTPL_TEXT 9260
#define PTPL_OBJECT_MAP 9500
#define PTPL_OBJECT_CHART 9510
#define PTPL_OBJECT_EMBEDDED 9540

// Attribute template codes.
#define PTPL_ATTR_RESERVED_WORD 9067  // one operand word, ignored
#define PTPL_ATTR_RESERVED1 9068
#define PTPL_ATTR_RESERVED2 9069
#define PTPL_ATTR_CONTENT_TEXT 9070
#define PTPL_ATTR_FONT 9071
#define PTPL_ATTR_SIZE 9072
#define PTPL_ATTR_ALIGN 9073
#define PTPL_ALIGN_LEFT 9074
#define PTPL_ALIGN_CENTRE 9075
#define PTPL_ALIGN_RIGHT 9076
#define PTPL_ATTR_BULLET_FONT 9077
#define PTPL_ATTR_BULLET_SIZE 9078
#define PTPL_ATTR_BULLET_SHOWN 9079
#define PTPL_ATTR_BULLET_VALUE 9080
