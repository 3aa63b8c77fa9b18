// SPDX-License-Identifier: MIT
#include "batchline.h"

#include "failureline.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

enum class Kind
{
    Text,
    // Text, or a JSON number written out as the option would take it.
    TextOrNumber,
    Switch
};

struct Key
{
    QLatin1StringView name;
    Kind kind;
    std::optional<QString> RequestValues::*value;
};

const Key keys[] = {
    {QLatin1StringView("text"), Kind::Text, &RequestValues::Text},
    {QLatin1StringView("height"), Kind::TextOrNumber, &RequestValues::Height},
    {QLatin1StringView("color"), Kind::TextOrNumber, &RequestValues::Color},
    {QLatin1StringView("background"), Kind::TextOrNumber, &RequestValues::Background},
    {QLatin1StringView("scale"), Kind::TextOrNumber, &RequestValues::Scale},
    {QLatin1StringView("size"), Kind::Text, &RequestValues::Size},
    {QLatin1StringView("fit"), Kind::Switch, nullptr},
    {QLatin1StringView("format"), Kind::Text, &RequestValues::Format},
    {QLatin1StringView("output"), Kind::Text, &RequestValues::Output},
};

QString KeyNames()
{
    QStringList names;
    for (const Key &key : keys)
        names << QString(key.name);
    return names.join(QStringLiteral(", "));
}

// A value that is not what its key takes, as the line has it, or its start:
// an array or an object can be as long as the line.
QString JsonText(const QJsonValue &value)
{
    constexpr qsizetype shown = 40;
    const QString text =
        QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
            .chopped(1)
            .sliced(1);
    return text.size() <= shown ? text : text.first(shown) + u'…';
}

// A number as the option would be given it: a whole one in digits, however
// large, so that the option's reader says what is out of range; any other
// as the shortest decimal that reads back as the same number.
QString NumberText(double number)
{
    if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e300)
        return QString::number(number, 'f', 0);
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

} // namespace

RequestReading ReadBatchLine(QByteArrayView line, const RequestValues &defaults)
{
    const auto refused = [](const QString &problem) {
        return RequestReading{std::nullopt, problem};
    };
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
    // Qt reads nothing but an object or an array, and says that anything
    // else, a string or a number, is no JSON at all.
    const QByteArrayView start = line.trimmed();
    if (!start.startsWith('{') && !start.startsWith('['))
        return refused(QStringLiteral("not a JSON object of options"));
    if (error.error != QJsonParseError::NoError)
        return refused(QStringLiteral("not JSON: %1 at byte %2")
                           .arg(error.errorString())
                           .arg(error.offset + 1));
    if (!document.isObject())
        return refused(QStringLiteral("not a JSON object of options"));
    const QJsonObject object = document.object();

    RequestValues values = defaults;
    if (object.contains(QLatin1StringView("size")) || object.contains(QLatin1StringView("fit"))) {
        values.Size.reset();
        values.Fit = false;
    }
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        const Key *key = std::find_if(std::begin(keys), std::end(keys),
                                      [&](const Key &known) { return known.name == entry.key(); });
        if (key == std::end(keys))
            return refused(QStringLiteral("unknown key %1; the keys are %2")
                               .arg(Quoted(entry.key()), KeyNames()));
        const QString name = QStringLiteral("\"%1\"").arg(key->name);
        const QJsonValue value = entry.value();
        if (key->kind == Kind::Switch) {
            if (!value.isBool())
                return refused(
                    QStringLiteral("%1 takes true or false, not %2").arg(name, JsonText(value)));
            values.Fit = value.toBool();
            continue;
        }
        if (value.isString()) {
            // An escaped lone surrogate is no character of any text or name.
            if (!QStringView(value.toString()).isValidUtf16())
                return refused(
                    QStringLiteral("%1 holds a lone surrogate, which is no character").arg(name));
            values.*(key->value) = value.toString();
        } else if (key->kind == Kind::TextOrNumber && value.isDouble()) {
            values.*(key->value) = NumberText(value.toDouble());
        } else {
            return refused(QStringLiteral("%1 takes %2, not %3")
                               .arg(name,
                                    key->kind == Kind::Text
                                        ? QStringLiteral("a string")
                                        : QStringLiteral("a string or a number"),
                                    JsonText(value)));
        }
    }
    return ReadPictureRequest(values, OptionNaming::BatchKey);
}
