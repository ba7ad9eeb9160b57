/*
 * Encodes value trees as AMF0 by visiting the variant in each value: the visitor writes a marker
 * byte and the payload, and containers call write() again for their contents. Both object kinds
 * and ECMA arrays share writeProperties(), which also writes the end marker. The markers match
 * those that Amf0Reader decodes.
 */
#include "runtime/net/Amf0Writer.h"

#include <limits>
#include <stdexcept>

namespace rt {

namespace {

constexpr std::size_t kShortStringMax = std::numeric_limits<std::uint16_t>::max();

}  // namespace

std::vector<std::uint8_t> Amf0Writer::encode(std::span<const AmfValue> values) {
    std::vector<std::uint8_t> out;
    Amf0Writer writer(out);
    for (const AmfValue& value : values) {
        writer.write(value);
    }
    return out;
}

void Amf0Writer::writeUtf8(std::string_view text) {
    // The check comes before the length is written, but bytes already put out for an enclosing
    // object stay in the buffer when this throws. Property and class names have no long form, so
    // they meet this limit too.
    if (text.size() > kShortStringMax) {
        throw std::length_error("AMF0 short string longer than 65535 bytes");
    }
    out_.u16(static_cast<std::uint16_t>(text.size()));
    out_.text(text);
}

void Amf0Writer::writeProperties(const AmfProperties& properties) {
    for (const AmfProperty& property : properties) {
        writeUtf8(property.name);
        write(property.value);
    }
    // An empty name and 0x09 close the list, as 00 00 09. A property whose own name is empty stays
    // distinct, because write() emits no value marker 0x09.
    out_.u16(0);
    out_.u8(0x09);
}

void Amf0Writer::write(const AmfValue& value) {
    struct Visitor {
        Amf0Writer& writer;
        ByteWriter& out;
        void operator()(const AmfUndefined&) { out.u8(0x06); }
        void operator()(const AmfNull&) { out.u8(0x05); }
        void operator()(bool flag) {
            out.u8(0x01);
            out.u8(flag ? 1 : 0);
        }
        void operator()(double number) {
            out.u8(0x00);
            out.f64(number);
        }
        void operator()(const std::string& text) {
            if (text.size() <= kShortStringMax) {
                out.u8(0x02);
                writer.writeUtf8(text);
            } else {
                out.u8(0x0c);
                out.u32(static_cast<std::uint32_t>(text.size()));
                out.text(text);
            }
        }
        void operator()(const AmfDate& date) {
            out.u8(0x0b);
            out.f64(date.millis);
            // The time zone field, which the reader skips, still has to be there to keep the
            // following bytes aligned.
            out.u16(0);
        }
        void operator()(const AmfArray& items) {
            out.u8(0x0a);
            // A strict array has no end marker, so this count alone tells a reader where it stops.
            out.u32(static_cast<std::uint32_t>(items.size()));
            for (const AmfValue& item : items) {
                writer.write(item);
            }
        }
        void operator()(const AmfObject& object) {
            if (object.className.empty()) {
                out.u8(0x03);
            } else {
                out.u8(0x10);
                writer.writeUtf8(object.className);
            }
            writer.writeProperties(object.properties);
        }
        void operator()(const AmfEcmaArray& array) {
            out.u8(0x08);
            out.u32(static_cast<std::uint32_t>(array.properties.size()));
            writer.writeProperties(array.properties);
        }
    };
    std::visit(Visitor{*this, out_}, value.data);
}

}  // namespace rt
