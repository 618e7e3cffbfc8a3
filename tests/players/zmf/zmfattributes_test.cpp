#include "players/zmf/zmfobjectregistry.h"
#include "zmfrecord_test_util.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

typedef std::vector<uint8_t> Bytes;

int lookupProcedure(const char* name)
{
    return std::strcmp(name, "Weave") == 0 ? 21 : 0;
}

// Values inside one field of a nested list.
void inField(ZmfRecordWriter& w, uint8_t tag, const std::function<void()>& values)
{
    w.BeginField(tag);
    values();
    w.EndField();
}

void fieldList(ZmfRecordWriter& w, const std::function<void()>& values)
{
    inField(w, 1, values);
    w.EndFields();
}

void putFill(ZmfRecordWriter& w, uint16_t type, const std::function<void()>& data)
{
    fieldList(w, [&] {
        w.PutU16(type);
        data();
    });
}

// A pattern fill of an object (types 9 to 11): the procedure's number, the tile, the picture's
// rectangle and, for a texture, its parameters with groups of four values.
void putObjectPattern(ZmfRecordWriter& w, uint16_t type, uint16_t number, int groups)
{
    putFill(w, type, [&] { fieldList(w, [&] {
        w.PutU16(number);
        fieldList(w, [&] {
            w.PutCoord(2540);
            w.PutCoord(5080);
            w.PutU16(10);
            w.PutU16(20);
            w.PutU16(30);
            w.PutU16(0xF2); // only the four low flag bits are kept
        });
        w.PutRect({0, 2540, 2540, 0});
        if (type != FillTypeTexture)
            return;
        w.PutU8(1);
        w.PutU32(0x10007); // the low 16 bits are the number
        w.PutI16(-4);
        w.PutString("Bricks", 7);
        w.PutString("0123456789012345678901234567890123456789", 41);
        w.PutString("", 1);
        w.PutU16(static_cast<uint16_t>(groups));
        for (int i = 0; i < groups * 4; ++i)
            w.PutI16(static_cast<int16_t>(i - 3));
    }); });
}

class ZmfAttributesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MemInit();
        ColorValue red = {};
        red.model = ClrModelRGB;
        red.comp[2] = 255;
        registry.reset(new ZmfObjectRegistry(1, 0));
        registry->SetColourEntry(1, red);
        registry->SetColourEntry(2, ColorValue{});
        const PSOptions screen = {1, 0, 45000000, 60, 0};
        registry->SetScreenEntry(1, &screen);
        registry->SetOutlineEntry(1, ZmfOutlineNumbers{1, 1, 1, 1, 1, 1});
        registry->SetStyleEntry(1, ZmfStyleEntry{OutlineKindSolid, 0x12});
        registry->SetArrowPairEntry(1, ZmfArrowPairEntry{0, 0});
        registry->SetPenEntry(1, ZmfPenValues{254, 100, 0, 1, {1, 0, 0, 0, 1, 0}});
        registry->SetDashEntry(1, ZmfDashValues{});
        // Procedure 1, whose chunk the player would find at 100.
        registry->SetObjectEntry(1, ZmfObjectEntry{0, 0, 0, kZmfTableProcedure2, 1, 100, -1, nullptr});
    }
    void TearDown() override
    {
        registry.reset();
        MemTerm();
    }

    // A reader of the form over what write gathers.
    std::unique_ptr<ZmfReaderOver> Over(bool compact, const std::function<void(ZmfRecordWriter&)>& write,
                                        int platform = 2)
    {
        std::unique_ptr<ZmfReaderOver> over(
            new ZmfReaderOver(ZmfChunkOf(platform, compact, kZmfChunkPage, write), compact, platform == 4));
        over->reader.SetRegistry(registry.get());
        over->reader.SetProcedureLookup(lookupProcedure);
        EXPECT_EQ(over->in.Seek(8), 8);
        return over;
    }

    std::unique_ptr<ZmfObjectRegistry> registry;
};

TEST_F(ZmfAttributesTest, FullAttributeBlockInEveryForm)
{
    auto write = [](ZmfRecordWriter& w) {
        w.PutU8(0x01 | 0x02 | 0x04 | 0x10);
        putFill(w, 1, [&] { fieldList(w, [&] {
            w.PutU16(1);
            w.PutU16(1);
        }); });
        fieldList(w, [&] { w.PutU16(1); });
        fieldList(w, [&] {
            w.PutU8(1);  // a tint
            w.PutU8(9);  // sub-kind outside its table: 0
            w.PutU16(70);
            w.PutU16(2);
            w.PutI16(-3);
        });
        fieldList(w, [&] {
            w.PutU16(4);
            w.PutU8(1);
        });
    };
    for (int platform : {2, 4}) {
        for (bool compact : {false, true}) {
            SCOPED_TRACE(testing::Message() << "platform " << platform << " compact " << compact);
            auto over = Over(compact, write, platform);
            ZmfAttributes attributes;
            ASSERT_EQ(over->reader.ReadAttributes(&attributes), kZmfOk);
            ASSERT_NE(attributes.fill, nullptr);
            const auto* uniform = reinterpret_cast<const FillUniform*>(attributes.fill.get());
            EXPECT_EQ(uniform->header.type, FillTypeUniform);
            EXPECT_EQ(uniform->color.comp[2], 255);
            EXPECT_EQ(uniform->psOptions.screenFrequency, 60);
            ASSERT_NE(attributes.outline, nullptr);
            EXPECT_EQ(attributes.outline->flags, OutlineKindSolid);
            EXPECT_EQ(attributes.outline->lineJoin, 1);
            EXPECT_EQ(attributes.outline->lineCap, 2);
            EXPECT_EQ(attributes.outline->width, 254);
            ASSERT_NE(attributes.third, nullptr);
            EXPECT_EQ(attributes.third->kind, 1);
            EXPECT_EQ(attributes.third->subKind, 0);
            EXPECT_EQ(attributes.third->value, -3);
            EXPECT_EQ(attributes.third->value2, 70);
            EXPECT_EQ(attributes.third->colour.model, 0);
            ASSERT_NE(attributes.object, nullptr);
            EXPECT_EQ(attributes.object->number, 4);
            EXPECT_EQ(attributes.object->flag, 1);
        }
    }
}

TEST_F(ZmfAttributesTest, FountainFillWithStops)
{
    auto write = [](ZmfRecordWriter& w) {
        putFill(w, 2, [&] {
            inField(w, 1, [&] {
                w.PutU16(1); // radial
                w.PutU16(1);
                w.PutU16(10);
                w.PutAngle(90000000);
                w.PutValue(-20);
                w.PutValue(30);
                w.PutU16(64);
                w.PutU16(3);
                if (!w.Compact()) {
                    w.PutU16(1);
                    w.PutU16(40);
                }
            });
            inField(w, 2, [&] {
                w.PutU16(2);
                for (uint16_t stop : {1, 2}) {
                    w.PutU16(stop);
                    w.PutU16(static_cast<uint16_t>(stop * 50));
                }
            });
            w.EndFields();
        });
    };
    struct Case {
        bool compact;
        WORD midPointSwitch;
        WORD midPoint;
    };
    for (const Case c : {Case{false, 1, 40}, Case{true, 1, 50}}) {
        auto over = Over(c.compact, write);
        std::unique_ptr<FillFountain> fill;
        ASSERT_EQ(over->reader.ReadFill(&fill), kZmfOk) << c.compact;
        EXPECT_EQ(fill->kind, 2);
        EXPECT_EQ(fill->edgePad, 10);
        EXPECT_EQ(fill->angle, 90000000);
        EXPECT_EQ(fill->centerX, -20);
        EXPECT_EQ(fill->steps, 64);
        EXPECT_EQ(fill->blend, 3);
        EXPECT_EQ(fill->midPointSwitch, c.midPointSwitch);
        EXPECT_EQ(fill->midPoint, c.midPoint);
        ASSERT_EQ(fill->stopCount, 2);
        EXPECT_EQ(fill->stops[0].color.comp[2], 255);
        EXPECT_EQ(fill->stops[1].position, 100);
    }
}

TEST_F(ZmfAttributesTest, DamagedFillsAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(ZmfRecordWriter&)> write;
        bool ok;
    };
    const Case cases[] = {
        {"no data type", [](ZmfRecordWriter& w) { putFill(w, 3, [] {}); }, true},
        {"colour number beyond the table",
         [](ZmfRecordWriter& w) { putFill(w, 1, [&] { fieldList(w, [&] { w.PutU16(3); w.PutU16(1); }); }); },
         false},
        {"screen number 0",
         [](ZmfRecordWriter& w) { putFill(w, 1, [&] { fieldList(w, [&] { w.PutU16(1); w.PutU16(0); }); }); },
         false},
        {"fountain kind outside its table",
         [](ZmfRecordWriter& w) {
             putFill(w, 2, [&] { fieldList(w, [&] {
                 w.PutU16(4);
                 for (int i = 0; i < 12; ++i)
                     w.PutU16(1);
             }); });
         },
         false},
        {"too many colour stops",
         [](ZmfRecordWriter& w) {
             putFill(w, 2, [&] {
                 inField(w, 2, [&] {
                     w.PutU16(102);
                     for (int i = 0; i < 204; ++i)
                         w.PutU16(1);
                 });
                 w.EndFields();
             });
         },
         false},
        {"stop count beyond the bytes",
         [](ZmfRecordWriter& w) {
             putFill(w, 2, [&] {
                 inField(w, 2, [&] { w.PutU16(90); });
                 w.EndFields();
             });
         },
         false},
        {"known PostScript fill",
         [](ZmfRecordWriter& w) {
             putFill(w, 6, [&] {
                 inField(w, 1, [&] {
                     w.PutI32(0);
                     w.PutU16(2);
                     w.PutU16(5);
                     w.PutU16(6);
                 });
                 inField(w, 2, [&] { w.PutString("Weave", 5); });
                 w.EndFields();
             });
         },
         true},
        {"PostScript fill the library does not hold",
         [](ZmfRecordWriter& w) {
             putFill(w, 6, [&] {
                 inField(w, 1, [&] {
                     w.PutI32(0);
                     w.PutU16(0);
                 });
                 inField(w, 2, [&] { w.PutString("Nothing", 7); });
                 w.EndFields();
             });
         },
         false},
        {"PostScript fill with six parameters",
         [](ZmfRecordWriter& w) {
             putFill(w, 6, [&] {
                 inField(w, 1, [&] {
                     w.PutI32(0);
                     w.PutU16(6);
                     for (int i = 0; i < 6; ++i)
                         w.PutU16(1);
                 });
                 w.EndFields();
             });
         },
         false},
        {"pattern fill", [](ZmfRecordWriter& w) { putFill(w, 7, [&] { fieldList(w, [&] { w.PutU16(1); }); }); },
         false},
        {"vector pattern of a procedure", [](ZmfRecordWriter& w) { putObjectPattern(w, 10, 1, 0); }, true},
        {"full-colour pattern naming no procedure", [](ZmfRecordWriter& w) { putObjectPattern(w, 9, 2, 0); },
         false},
        {"pattern naming procedure 0", [](ZmfRecordWriter& w) { putObjectPattern(w, 10, 0, 0); }, false},
        {"texture with as many groups as it holds", [](ZmfRecordWriter& w) { putObjectPattern(w, 11, 1, 12); },
         true},
        {"texture with a group more than it holds", [](ZmfRecordWriter& w) { putObjectPattern(w, 11, 1, 13); },
         false},
        {"texture count beyond the bytes",
         [](ZmfRecordWriter& w) {
             putFill(w, 11, [&] { fieldList(w, [&] {
                 w.PutU16(1);
                 fieldList(w, [&] { w.PutCoord(1); w.PutCoord(1); w.PutU16(0); w.PutU16(0); w.PutU16(0); w.PutU16(0); });
                 w.PutRect({0, 1, 1, 0});
                 w.PutU8(0);
                 w.PutU32(0);
                 w.PutI16(0);
                 for (int i = 0; i < 3; ++i)
                     w.PutString("", 1);
                 w.PutU16(10);
             }); });
         },
         false},
    };
    for (const Case& c : cases) {
        for (bool compact : {false, true}) {
            auto over = Over(compact, c.write);
            std::unique_ptr<FillFountain> fill;
            const int result = over->reader.ReadFill(&fill);
            EXPECT_EQ(result == kZmfOk, c.ok) << c.name << " compact " << compact;
            EXPECT_EQ(fill != nullptr, c.ok) << c.name;
        }
    }
}

TEST_F(ZmfAttributesTest, ObjectPatternsNameTheirProcedureByKey)
{
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact);
        auto over = Over(compact, [](ZmfRecordWriter& w) { putObjectPattern(w, 11, 1, 2); });
        over->reader.SetProcedureKeys(0x30000);
        std::unique_ptr<FillFountain> fill;
        ASSERT_EQ(over->reader.ReadFill(&fill), kZmfOk);
        const auto& texture = reinterpret_cast<const FillTexture&>(*fill);
        EXPECT_EQ(texture.head.header.type, FillTypeTexture);
        EXPECT_EQ(texture.head.patternObject, 0x30001u);
        EXPECT_EQ(texture.head.tile.tileWidth, 2540);
        EXPECT_EQ(texture.head.tile.tileHeight, 5080);
        EXPECT_EQ(texture.head.tile.rowColumnOffset, 30);
        EXPECT_EQ(texture.head.tile.tileFlags, 0x2);
        EXPECT_EQ(texture.head.tileRect[1], 2540);
        EXPECT_EQ(texture.head.tileRect[2], 2540);
        const BYTE* t = texture.texture;
        int32_t flag = 0;
        uint16_t number = 0, groups = 0;
        int16_t value = 0, last = 0;
        std::memcpy(&flag, t + kZmfTextureFlag, 4);
        std::memcpy(&number, t + kZmfTextureNumber, 2);
        std::memcpy(&value, t + kZmfTextureValue, 2);
        std::memcpy(&groups, t + kZmfTextureGroupCount, 2);
        std::memcpy(&last, t + kZmfTextureGroups + 7 * 2, 2);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(number, 7);
        EXPECT_EQ(value, -4);
        EXPECT_EQ(groups, 2);
        EXPECT_EQ(last, 4);
        EXPECT_STREQ(reinterpret_cast<const char*>(t + kZmfTextureNames), "Bricks");
        // A name longer than its room keeps 31 characters.
        EXPECT_STREQ(reinterpret_cast<const char*>(t + kZmfTextureNames + kZmfTextureNameSize),
                     "0123456789012345678901234567890");
    }
}

TEST_F(ZmfAttributesTest, ThirdAttributeKinds)
{
    struct Case {
        uint8_t stored;
        bool compact;
        int32_t kind; // -1: the read fails
    };
    const Case cases[] = {
        {3, false, 6}, {4, false, 7}, {0, false, 0}, {3, true, -1}, {0, true, -1}, {5, false, -1}, {2, true, 2},
    };
    for (const Case c : cases) {
        auto over = Over(c.compact, [&](ZmfRecordWriter& w) {
            fieldList(w, [&] {
                w.PutU8(c.stored);
                if (c.stored == 2) {
                    w.PutU16(8);
                    w.PutI16(-8);
                }
            });
        });
        std::unique_ptr<ZmfThirdAttribute> third;
        const int result = over->reader.ReadThirdAttribute(&third);
        if (c.kind < 0) {
            EXPECT_EQ(result, kZmfUnreadable) << int(c.stored) << " compact " << c.compact;
            EXPECT_EQ(third, nullptr);
        } else {
            ASSERT_EQ(result, kZmfOk) << int(c.stored) << " compact " << c.compact;
            EXPECT_EQ(third->kind, c.kind);
        }
    }
}

TEST_F(ZmfAttributesTest, FailingPartDropsTheWholeBlock)
{
    // A good fill, then an outline that names a missing outline entry.
    auto over = Over(false, [](ZmfRecordWriter& w) {
        w.PutU8(0x03);
        putFill(w, 3, [] {});
        fieldList(w, [&] { w.PutU16(2); });
    });
    ZmfAttributes attributes;
    EXPECT_EQ(over->reader.ReadAttributes(&attributes), kZmfWriteFailed);
    EXPECT_EQ(attributes.fill, nullptr);
    EXPECT_EQ(attributes.outline, nullptr);
    // The fourth attribute is never stored.
    auto fourth = Over(false, [](ZmfRecordWriter& w) { w.PutU8(0x08); });
    EXPECT_EQ(fourth->reader.ReadAttributes(&attributes), kZmfUnreadable);
}

TEST_F(ZmfAttributesTest, DrawingBodies)
{
    const POINT points[3] = {{0, 0}, {254, 508}, {762, 0}};
    const BYTE types[3] = {0, 1, 1};
    const RECT bounds = {0, 508, 762, 0};
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact);
        auto ellipse = Over(compact, [&](ZmfRecordWriter& w) {
            inField(w, 1, [&] { w.PutU8(0); });
            inField(w, 2, [&] {
                w.PutPoint({254, 254});
                w.PutValue(10);
                w.PutValue(20);
                for (int32_t a : {100000, 200000, 300000})
                    w.PutAngle(a);
                w.PutU8(1);
                w.PutRect(bounds);
            });
            w.EndFields();
        });
        ZmfEllipseBody e;
        ASSERT_EQ(ellipse->reader.ReadEllipse(&e), kZmfOk);
        EXPECT_EQ(e.centre.x, 254);
        EXPECT_EQ(e.radii[1], 20);
        EXPECT_EQ(e.angles[2], 300000);
        EXPECT_EQ(e.flag, 1);
        EXPECT_EQ(e.bounds.right, 762);
        EXPECT_EQ(e.attributes.fill, nullptr);

        auto curve = Over(compact, [&](ZmfRecordWriter& w) {
            inField(w, 1, [&] {
                w.PutU8(0x02);
                fieldList(w, [&] { w.PutU16(1); });
            });
            inField(w, 2, [&] { w.PutPath(3, points, types); });
            inField(w, 3, [&] { w.PutRect(bounds); });
            w.EndFields();
        });
        ZmfPolyCurveBody c;
        ASSERT_EQ(curve->reader.ReadPolyCurve(&c), kZmfOk);
        ASSERT_EQ(c.points.size(), 3u);
        EXPECT_EQ(c.points[1].y, 508);
        EXPECT_EQ(c.types[2], 1);
        ASSERT_NE(c.attributes.outline, nullptr);
        EXPECT_EQ(c.bounds.top, 508);

        auto rectangle = Over(compact, [&](ZmfRecordWriter& w) {
            inField(w, 1, [&] { w.PutU8(0); });
            inField(w, 2, [&] {
                w.PutPoint({0, 0});
                w.PutPoint({508, 254});
                w.PutI32(compact ? 2 : 508);
                w.PutAngle(45000000);
                w.PutRect(bounds);
            });
            w.EndFields();
        });
        ZmfRectangleBody r;
        ASSERT_EQ(rectangle->reader.ReadRectangle(&r), kZmfOk);
        EXPECT_EQ(r.corners[1].x, 508);
        EXPECT_EQ(r.rounding, 508);
        EXPECT_EQ(r.angle, 45000000);

        auto group = Over(compact, [&](ZmfRecordWriter& w) {
            inField(w, 1, [&] { w.PutU8(0); });
            inField(w, 2, [&] { w.PutMatrix({2, 0, 0, 0, 2, 0}); });
            inField(w, 3, [&] { w.PutRect(bounds); });
            w.EndFields();
        });
        ZmfTextGroupBody g;
        ASSERT_EQ(group->reader.ReadBeginTextGroup(&g), kZmfOk);
        EXPECT_EQ(g.matrix.d, 2.0);
        EXPECT_EQ(g.bounds.right, 762);
    }
}

TEST_F(ZmfAttributesTest, CurveWithADamagedOutlineKeepsNothing)
{
    const POINT points[1] = {{0, 0}};
    const BYTE types[1] = {0};
    auto curve = Over(false, [&](ZmfRecordWriter& w) {
        inField(w, 2, [&] { w.PutPath(1, points, types); });
        inField(w, 1, [&] {
            w.PutU8(0x02);
            fieldList(w, [&] { w.PutU16(9); });
        });
        w.EndFields();
    });
    ZmfPolyCurveBody c;
    EXPECT_EQ(curve->reader.ReadPolyCurve(&c), kZmfWriteFailed);
    EXPECT_TRUE(c.points.empty());
    EXPECT_EQ(c.attributes.outline, nullptr);
}

} // namespace

namespace {

TEST_F(ZmfAttributesTest, DrawImageRebasedInCompactFiles)
{
    const RECT first = {254, 2540, 2540, 508};
    const RECT second = {508, 1270, 1270, 254};
    for (bool compact : {false, true}) {
        auto over = Over(compact, [&](ZmfRecordWriter& w) {
            inField(w, 1, [&] { w.PutU8(0); });
            inField(w, 2, [&] {
                w.PutRect(first);
                w.PutRect(second);
                w.PutMatrix({2, 0, 0, 0, 2, 0});
                w.PutU16(16);
                w.PutU16(3);
                w.PutU16(0);
            });
            w.EndFields();
        });
        ZmfDrawImageBody body;
        ASSERT_EQ(over->reader.ReadDrawImage(&body), kZmfOk) << compact;
        EXPECT_EQ(body.kind, 16);
        EXPECT_EQ(body.image, 3);
        EXPECT_EQ(body.mask, 0);
        if (!compact) {
            EXPECT_EQ(body.rects[1].left, 508);
            EXPECT_EQ(body.matrix.tx, 0.0);
            continue;
        }
        // Both rectangles moved by the second one's left-bottom corner, the matrix moved back.
        EXPECT_EQ(body.rects[0].left, 254 - 508);
        EXPECT_EQ(body.rects[0].top, 2540 - 254);
        EXPECT_EQ(body.rects[1].left, 0);
        EXPECT_EQ(body.rects[1].bottom, 0);
        EXPECT_EQ(body.rects[1].right, 1270 - 508);
        // A point of the rebased rectangle maps where the stored one did.
        const double x = body.rects[1].right;
        const double y = body.rects[1].top;
        EXPECT_DOUBLE_EQ(body.matrix.a * x + body.matrix.b * y + body.matrix.tx, 2.0 * 1270);
        EXPECT_DOUBLE_EQ(body.matrix.c * x + body.matrix.d * y + body.matrix.ty, 2.0 * 1270);
    }
}

} // namespace
