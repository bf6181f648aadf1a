/*
 * Rewrites SQL written in SQLite's dialect into PostgreSQL's, with numbered parameters and the
 * list of their keys. The statement is first cut into tokens, so text inside quotes is never
 * mistaken for syntax. The Translator then walks the tokens recursively: parenthesised groups and
 * function arguments are translated by the same routine and come back as single pieces of text.
 * Parameters are numbered as the walk meets them, so each token must be translated just once. The
 * ending for "insert or replace" and "insert or ignore" is worked out separately from the tokens
 * and appended to the finished body. Whatever is recognised as untranslatable throws a DbError
 * carrying the statement.
 */
#include "server_dialect.h"
#include "db_error.h"
#include "schema.h"
#include <QRegularExpression>
#include <QVector>

namespace serverdialect {
namespace {

enum class T { Space, String, Name, Param, Number, Word, Punct, Open, Close, Comma };

// The text differs by type: a String keeps its quotes, a Name has lost them, and a Param has lost
// its leading mark and is empty for a plain question mark.
struct Token {
    T type;
    QString text;
};

// Everything above 0x7f counts, so unquoted Chinese names stay one word, and so do characters that
// QString stores as two surrogate halves.
bool wordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c.unicode() > 0x7f;
}

// Used for names that were quoted in the source. Without the quotes PostgreSQL would fold them to
// lower case and reject names with spaces.
QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

QVector<Token> tokens(const QString& s)
{
    QVector<Token> out;
    const int n = int(s.size());
    int i = 0;
    // Returns the index of the closing character or throws, so the branches below can use the
    // result without testing for the end of the statement.
    auto until = [&](QChar close, int from) {
        int j = from;
        while (j < n && s[j] != close)
            ++j;
        if (j >= n)
            throw DbError(QStringLiteral("语句里的引号或方括号没有结束"), s);
        return j;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            int j = i;
            while (j < n && s[j].isSpace())
                ++j;
            out.append({ T::Space, s.mid(i, j - i) });
            i = j;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            // A line comment shrinks to one space. Kept in the text, it would swallow a conflict
            // clause appended behind it on the same line.
            int j = i;
            while (j < n && s[j] != u'\n')
                ++j;
            out.append({ T::Space, QStringLiteral(" ") });
            i = j;
        } else if (c == u'\'') {
            int j = i + 1;
            for (;;) {
                j = until(u'\'', j);
                // Two quotes in a row are an escaped quote, not the end: in 'it''s' the search
                // skips both and goes on to the last one.
                if (j + 1 < n && s[j + 1] == u'\'') {
                    j += 2;
                    continue;
                }
                break;
            }
            out.append({ T::String, s.mid(i, j - i + 1) });
            i = j + 1;
        } else if (c == u'[' || c == u'"' || c == u'`') {
            // SQLite accepts brackets, double quotes and backticks around a name; all three become
            // the same token, and range() writes it back in double quotes.
            const QChar close = c == u'[' ? u']' : c;
            const int j = until(close, i + 1);
            QString name = s.mid(i + 1, j - i - 1);
            if (c == u'"')
                name.replace(QStringLiteral("\"\""), QStringLiteral("\""));
            out.append({ T::Name, name });
            i = j + 1;
        } else if ((c == u':' || c == u'@') && i + 1 < n && wordChar(s[i + 1])) {
            // Both marks are dropped, so :id and @id are the same parameter. The condition
            // requires a word character after the mark; otherwise it is ordinary punctuation.
            int j = i + 1;
            while (j < n && wordChar(s[j]))
                ++j;
            out.append({ T::Param, s.mid(i + 1, j - i - 1) });
            i = j;
        } else if (c == u'?') {
            out.append({ T::Param, QString() });
            ++i;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            // Tested before the word branch because wordChar() accepts digits too. The digit in t2
            // does not get here, as the word starting at t has already taken it.
            int j = i;
            while (j < n && (s[j].isDigit() || s[j] == u'.'))
                ++j;
            out.append({ T::Number, s.mid(i, j - i) });
            i = j;
        } else if (wordChar(c)) {
            int j = i;
            while (j < n && wordChar(s[j]))
                ++j;
            out.append({ T::Word, s.mid(i, j - i) });
            i = j;
        } else if (c == u'(') {
            out.append({ T::Open, QStringLiteral("(") });
            ++i;
        } else if (c == u')') {
            out.append({ T::Close, QStringLiteral(")") });
            ++i;
        } else if (c == u',') {
            out.append({ T::Comma, QStringLiteral(",") });
            ++i;
        } else {
            // Pairs are tried before single characters, or <= would split into two tokens and no
            // longer be recognised as one comparison. PostgreSQL has no ==, so it becomes = here.
            static const QStringList two { QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                QStringLiteral("!="), QStringLiteral("=="), QStringLiteral("||") };
            const QString pair = s.mid(i, 2);
            if (two.contains(pair)) {
                out.append({ T::Punct, pair == QLatin1String("==") ? QStringLiteral("=") : pair });
                i += 2;
            } else {
                out.append({ T::Punct, QString(c) });
                ++i;
            }
        }
    }
    return out;
}

// Matches only unquoted words, so a column written as [like] or "or" is never taken for a keyword.
bool isWord(const Token& t, const char* w)
{
    return t.type == T::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

// The kinds exist for push() and lowerLast(), which look back over what has been written. Operand
// covers whatever may be wrapped or joined as a unit, and also ordinary keywords, which need no
// kind of their own.
enum class C { Space, Operand, Compare, Other };

struct Chunk {
    C kind;
    QString text;
};

// Good for a single run(): the parameter list and the positional counter keep growing and are
// never reset.
class Translator {
public:
    explicit Translator(const QString& sql)
        : m_sql(sql)
        , m_t(tokens(sql))
    {
    }

    Translated run()
    {
        QString tail = conflictClause();
        QString body = join(range(0, int(m_t.size())));
        if (!tail.isEmpty()) {
            // The closing semicolon has to go first, or the conflict clause would land after the
            // end of the statement.
            while (body.endsWith(QLatin1Char(';')) || body.endsWith(QLatin1Char(' ')))
                body.chop(1);
            body += tail;
        }
        return { body, m_params };
    }

private:
    static QString join(const QVector<Chunk>& cs)
    {
        QString s;
        for (const auto& c : cs)
            s += c.text;
        return s;
    }

    // Returns end when nothing but space is left, so callers compare with end before reading a
    // token.
    int skipSpace(int i, int end) const
    {
        while (i < end && m_t[i].type == T::Space)
            ++i;
        return i;
    }

    // Expects open to point at an opening parenthesis. Parentheses within string literals do not
    // disturb the depth, since they are part of String tokens.
    int closing(int open, int end) const
    {
        int depth = 0;
        for (int i = open; i < end; ++i) {
            if (m_t[i].type == T::Open)
                ++depth;
            else if (m_t[i].type == T::Close && --depth == 0)
                return i;
        }
        throw DbError(QStringLiteral("语句里的括号没有配对"), m_sql);
    }

    static void push(QVector<Chunk>& out, C kind, const QString& text)
    {
        // A qualified name (table.column) is one operand.
        if (kind == C::Operand && out.size() >= 2 && out.last().kind == C::Other && out.last().text == u'.'
            && out[out.size() - 2].kind == C::Operand) {
            // Joins t, the dot and the column, so that t.[名称] becomes the one operand t."名称". Left
            // apart, lowerLast() would wrap only the column and produce t.lower("名称").
            out.removeLast();
            out.last().text += QLatin1Char('.') + text;
            return;
        }
        out.append({ kind, text });
    }

    // Gives the nearest chunk before the index that is not space, or -1 if there is none.
    static int lastSolid(const QVector<Chunk>& out, int before)
    {
        int i = before - 1;
        while (i >= 0 && out[i].kind == C::Space)
            --i;
        return i;
    }

    // `a = b collate nocase`: both sides compared in lower case.
    void lowerLast(QVector<Chunk>& out) const
    {
        // The collate words are dropped, and the space in front of them goes too. name = :n
        // collate nocase ends as lower(name) = lower($1).
        while (!out.isEmpty() && out.last().kind == C::Space)
            out.removeLast();
        const int b = lastSolid(out, int(out.size()));
        if (b < 0 || out[b].kind != C::Operand)
            throw DbError(QStringLiteral("collate nocase 前面不是一个值"), m_sql);
        out[b].text = QStringLiteral("lower(%1)").arg(out[b].text);
        // Without a comparison in front, as in order by name collate nocase, only the one value is
        // wrapped, giving order by lower(name).
        const int op = lastSolid(out, b);
        if (op < 0 || out[op].kind != C::Compare)
            return;
        const int a = lastSolid(out, op);
        if (a >= 0 && out[a].kind == C::Operand)
            out[a].text = QStringLiteral("lower(%1)").arg(out[a].text);
    }

    // Translates the tokens from begin up to, but not including, end. Branches that consume
    // several tokens set i to the last one used, and the loop's own increment moves past it.
    QVector<Chunk> range(int begin, int end)
    {
        QVector<Chunk> out;
        for (int i = begin; i < end; ++i) {
            const Token& t = m_t[i];
            switch (t.type) {
            case T::Space:
                out.append({ C::Space, t.text });
                break;
            case T::String:
            case T::Number:
                push(out, C::Operand, t.text);
                break;
            case T::Name:
                push(out, C::Operand, quoted(t.text));
                break;
            case T::Param:
                push(out, C::Operand, param(t.text));
                break;
            case T::Open: {
                const int close = closing(i, end);
                // The whole group becomes one operand, so a collate nocase after it applies to the
                // full expression in parentheses.
                push(out, C::Operand, QLatin1Char('(') + join(range(i + 1, close)) + QLatin1Char(')'));
                i = close;
                break;
            }
            case T::Word: {
                // A word directly before a parenthesis is treated as a function unless it is a
                // listed keyword. An unquoted table name in front of an insert's column list takes
                // this way as well and leaves call() as the lower-case name with its list.
                const int next = skipSpace(i + 1, end);
                if (next < end && m_t[next].type == T::Open && !keywordBeforeParen(t)) {
                    const int close = closing(next, end);
                    push(out, C::Operand, call(t.text.toLower(), next, close));
                    i = close;
                } else if (isWord(t, "like")) {
                    // SQLite's like ignores the case of ASCII letters, while PostgreSQL's does
                    // not; ilike keeps such searches matching. It counts as a comparison, so a
                    // following collate nocase lowers both sides.
                    out.append({ C::Compare, QStringLiteral("ilike") });
                } else if (isWord(t, "collate") && next < end && isWord(m_t[next], "nocase")) {
                    lowerLast(out);
                    i = next;
                } else if (isWord(t, "or") && i >= 2 && isWord(m_t[skipBack(i)], "insert")) {
                    // "insert or replace" / "insert or ignore": the conflict clause is added at the end.
                    i = skipSpace(next + 1, end) - 1;
                } else {
                    push(out, C::Operand, t.text);
                }
                break;
            }
            case T::Punct: {
                // Only these signs make lowerLast() reach over to the left-hand value. Other
                // punctuation, such as the dot, + and ||, gets the kind Other.
                static const QStringList compare { QStringLiteral("="), QStringLiteral("<>"),
                    QStringLiteral("!="), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<="),
                    QStringLiteral(">=") };
                out.append({ compare.contains(t.text) ? C::Compare : C::Other, t.text });
                break;
            }
            default:
                out.append({ C::Other, t.text });
            }
        }
        return out;
    }

    // Finds the token before i, passing over space. range() uses it to tell the "or" of "insert or
    // replace" from the logical operator, which does not follow "insert".
    int skipBack(int i) const
    {
        --i;
        while (i > 0 && m_t[i].type == T::Space)
            --i;
        return i;
    }

    // After these words a parenthesis opens a list, a subquery or a group. A keyword left out of
    // the list would go through call(), lower-cased and with its group cut at the commas.
    static bool keywordBeforeParen(const Token& t)
    {
        static const char* words[] = { "in", "values", "exists", "as", "on", "and", "or", "not", "from",
            "join", "where", "select", "into", "using", "over", "then", "else", "when" };
        for (const char* w : words)
            if (isWord(t, w))
                return true;
        return false;
    }

    // A repeated name reuses its number: :a, :b, :a becomes $1, $2, $1 with the keys a and b.
    // Question marks get the keys "1", "2" and so on in order of appearance.
    QString param(const QString& name)
    {
        QString key = name;
        if (key.isEmpty())
            key = QString::number(++m_positional);
        int at = int(m_params.indexOf(key));
        // The empty-name test gives each question mark a place of its own, even if a named
        // parameter :1 already uses the same key.
        if (at < 0 || name.isEmpty()) {
            m_params.append(key);
            at = int(m_params.size()) - 1;
        }
        return QLatin1Char('$') + QString::number(at + 1);
    }

    // Takes the positions of the two parentheses and translates each argument separately,
    // splitting only at commas outside inner parentheses: max(a, min(b, c)) yields "a" and
    // "least(b, c)".
    QStringList args(int open, int close)
    {
        QStringList out;
        int depth = 0, from = open + 1;
        for (int i = open + 1; i <= close; ++i) {
            const T ty = m_t[i].type;
            if (ty == T::Open)
                ++depth;
            else if (ty == T::Close)
                --depth;
            if ((ty == T::Comma && depth == 0) || i == close) {
                const QString a = join(range(from, i)).trimmed();
                // Empty parentheses give an empty list rather than one empty argument, which
                // dateCall() relies on to treat date() as today.
                if (!a.isEmpty() || i != close || !out.isEmpty())
                    out.append(a);
                from = i + 1;
            }
        }
        return out;
    }

    // One date or time modifier given as a literal: what it adds to `value`.
    QString modified(QString value, const QString& literal, bool moment) const
    {
        static const QRegularExpression shift(
            QStringLiteral("^'\\s*([+-]?\\d+)\\s+(day|month|year|hour|minute|second)s?\\s*'$"),
            QRegularExpression::CaseInsensitiveOption);
        const auto m = shift.match(literal);
        if (m.hasMatch()) {
            const QString unit = m.captured(2).toLower();
            const qint64 amount = m.captured(1).toLongLong();
            // PostgreSQL adds whole days to a date with a plain integer and the result stays a
            // date: '-7 day' on today gives (current_date - 7).
            if (unit == QLatin1String("day") && !moment)
                return QStringLiteral("(%1 %2 %3)")
                    .arg(value, amount < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                    .arg(qAbs(amount));
            // Adding an interval to a date yields a timestamp, so the date form is cast back: '-1
            // month' gives cast(current_date + interval '-1 month' as date). A moment needs only
            // parentheses.
            const QString sum = QStringLiteral("%1 + interval '%2 %3'").arg(value).arg(amount).arg(unit);
            return moment ? QStringLiteral("(%1)").arg(sum) : QStringLiteral("cast(%1 as date)").arg(sum);
        }
        // date_trunc() also returns a timestamp, hence the cast to the type in use; 2024-03-17
        // becomes 2024-03-01.
        if (literal.compare(QLatin1String("'start of month'"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("cast(date_trunc('month', %1) as %2)")
                .arg(value, moment ? QStringLiteral("timestamp(0)") : QStringLiteral("date"));
        // Nothing is added, because 'now' is already written as current_date or localtimestamp,
        // which follow the time zone of the server session.
        if (literal.compare(QLatin1String("'localtime'"), Qt::CaseInsensitive) == 0)
            return value;
        throw DbError(QStringLiteral("服务器不认识这个日期修饰：%1").arg(literal), m_sql);
    }

    QString dateCall(const QStringList& a, bool moment) const
    {
        const QString type = moment ? QStringLiteral("timestamp(0)") : QStringLiteral("date");
        QString v;
        if (a.isEmpty() || a[0].compare(QLatin1String("'now'"), Qt::CaseInsensitive) == 0)
            v = moment ? QStringLiteral("localtimestamp(0)") : QStringLiteral("current_date");
        else
            v = QStringLiteral("cast(%1 as %2)").arg(a[0], type);
        // Modifiers apply from left to right, each wrapping the result so far: 'start of month'
        // followed by '-1 month' gives the first day of the previous month.
        for (int i = 1; i < a.size(); ++i) {
            // Literals still carry their quote here, which sets them apart from $1 or an
            // expression. The modifier is turned into SQL during translation, so its value must be
            // known at this point.
            if (!a[i].startsWith(QLatin1Char('\'')))
                throw DbError(QStringLiteral("日期修饰只能写成文字，不能是参数或算式：%1").arg(a[i]), m_sql);
            v = modified(v, a[i], moment);
        }
        return v;
    }

    // Expects the name in lower case; the arguments are translated before the name is looked at,
    // so nested calls are already in the server's dialect.
    QString call(const QString& name, int open, int close)
    {
        const QStringList a = args(open, close);
        const QString all = a.join(QStringLiteral(", "));
        if (name == QLatin1String("date"))
            return dateCall(a, false);
        if (name == QLatin1String("datetime"))
            return dateCall(a, true);
        // SQLite's total() gives 0 when there is nothing to add, where sum() gives null.
        if (name == QLatin1String("total"))
            return QStringLiteral("coalesce(sum(%1), 0)").arg(all);
        if (name == QLatin1String("ifnull"))
            return QStringLiteral("coalesce(%1)").arg(all);
        if (name == QLatin1String("instr"))
            return QStringLiteral("strpos(%1)").arg(all);
        // lastval() returns the number most recently drawn from any sequence in the session, so it
        // belongs right after the insert it asks about.
        if (name == QLatin1String("last_insert_rowid"))
            return QStringLiteral("lastval()");
        if (name == QLatin1String("iif") && a.size() == 3)
            return QStringLiteral("case when %1 then %2 else %3 end").arg(a[0], a[1], a[2]);
        // With one argument max and min are aggregates in both dialects and pass through
        // unchanged; with more, SQLite picks among the values of one row, which PostgreSQL calls
        // greatest and least.
        if ((name == QLatin1String("max") || name == QLatin1String("min")) && a.size() > 1)
            return QStringLiteral("%1(%2)").arg(
                name == QLatin1String("max") ? QStringLiteral("greatest") : QStringLiteral("least"), all);
        // PostgreSQL offers rounding to a number of places only for numeric, not for double
        // precision.
        if (name == QLatin1String("round") && a.size() == 2)
            return QStringLiteral("round(cast(%1 as numeric), %2)").arg(a[0], a[1]);
        // string_agg() takes text and insists on a separator, so the value is cast and SQLite's
        // default comma is written out.
        if (name == QLatin1String("group_concat"))
            return QStringLiteral("string_agg(cast(%1 as text), %2)")
                .arg(a.value(0), a.size() > 1 ? a[1] : QStringLiteral("','"));
        if (name == QLatin1String("cast") && a.size() == 1) {
            static const QRegularExpression type(QStringLiteral("\\s+as\\s+(integer|int|real|numeric)$"),
                QRegularExpression::CaseInsensitiveOption);
            QString v = a[0];
            const auto m = type.match(v);
            // The single argument is the whole text "x as type". SQLite integers have 64 bits and
            // its reals are doubles, whereas PostgreSQL's integer and real are half that size, so
            // cast(a as integer) becomes cast(a as bigint). Types outside the pattern stay as
            // written.
            if (m.hasMatch()) {
                const QString t = m.captured(1).toLower();
                v = v.left(m.capturedStart()) + QStringLiteral(" as ")
                    + (t == QLatin1String("real")           ? QStringLiteral("double precision")
                            : t == QLatin1String("numeric") ? QStringLiteral("numeric")
                                                            : QStringLiteral("bigint"));
            }
            return QStringLiteral("cast(%1)").arg(v);
        }
        return QStringLiteral("%1(%2)").arg(name, all);
    }

    // "insert or replace into t (cols) …" and "insert or ignore into …": what the server adds at the end.
    QString conflictClause() const
    {
        // Returns an empty string for any statement that does not begin with "insert or", and
        // otherwise a clause with a leading space, ready to be appended.
        const int n = int(m_t.size());
        int i = skipSpace(0, n);
        if (i >= n || !isWord(m_t[i], "insert"))
            return {};
        i = skipSpace(i + 1, n);
        if (i >= n || !isWord(m_t[i], "or"))
            return {};
        i = skipSpace(i + 1, n);
        const bool ignore = i < n && isWord(m_t[i], "ignore");
        if (i >= n || (!ignore && !isWord(m_t[i], "replace")))
            throw DbError(QStringLiteral("服务器不认识这种 insert or …"), m_sql);
        if (ignore)
            return QStringLiteral(" on conflict do nothing");
        i = skipSpace(i + 1, n); // into
        i = skipSpace(i + 1, n);
        const QString table = i < n ? m_t[i].text : QString();
        i = skipSpace(i + 1, n);
        QStringList columns;
        // Gathers the names up to the first closing parenthesis. Without a column list nothing is
        // gathered, no key can be found, and the statement is refused below.
        if (i < n && m_t[i].type == T::Open)
            for (int j = i + 1; j < n && m_t[j].type != T::Close; ++j)
                if (m_t[j].type == T::Name || m_t[j].type == T::Word)
                    columns.append(m_t[j].text);
        const schema::Table* tb = schema::find(table);
        QString key;
        if (tb) {
            // PostgreSQL must be told which key the conflict is on. The first unique key of the
            // schema that the statement lists is taken, and the record number only if there is
            // none.
            for (const auto& k : tb->uniqueKeys)
                if (key.isEmpty() && columns.contains(k))
                    key = k;
            for (const auto& c : tb->columns)
                if (key.isEmpty() && c.kind == schema::Kind::RecordNumber && columns.contains(c.name))
                    key = c.name;
        }
        if (key.isEmpty())
            throw DbError(QStringLiteral("insert or replace 需要写出表 %1 的主键列").arg(table), m_sql);
        // excluded stands for the row that could not be inserted. With columns k and v and the key
        // k this yields on conflict ("k") do update set "v"=excluded."v"; columns the statement
        // does not list keep their stored values.
        QStringList sets;
        for (const auto& c : columns)
            if (c != key)
                sets.append(QStringLiteral("%1=excluded.%1").arg(quoted(c)));
        // With the key as the only column there is nothing to assign, and do update requires at
        // least one assignment.
        if (sets.isEmpty())
            return QStringLiteral(" on conflict (%1) do nothing").arg(quoted(key));
        return QStringLiteral(" on conflict (%1) do update set %2")
            .arg(quoted(key), sets.join(QLatin1Char(',')));
    }

    // A reference, kept for the error messages, so the caller's string has to outlive the
    // Translator.
    const QString& m_sql;
    QVector<Token> m_t;
    // The key at index n belongs to the parameter $n+1, so entries may be appended but not
    // reordered.
    QStringList m_params;
    int m_positional = 0;
};

} // namespace

Translated translate(const QString& sql)
{
    return Translator(sql).run();
}

} // namespace serverdialect
