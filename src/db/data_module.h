/*
 * Holds one Connection and a long row of named Query objects as direct members of a single object.
 * Code that is given the module reaches a query by its member name, by text through byName, or in
 * bulk through all and closeAll. The queries are shared state: a change made through one caller is
 * seen by the others.
 */
#pragma once
#include "connection.h"
#include "query.h"
#include <QList>

// The data module: the one connection and the shared queries every window works through.
class TvelmoraDMForm {
public:
    TvelmoraDMForm();
    // With copying deleted and no move declared, the object cannot be moved either, so pass it by
    // reference or pointer. Its members therefore keep their addresses for its whole life.
    TvelmoraDMForm(const TvelmoraDMForm&) = delete;
    TvelmoraDMForm& operator=(const TvelmoraDMForm&) = delete;

    // The contract number no customer has: a query keyed by it shows its columns and no rows.
    static QString emptyKey() { return QStringLiteral("XXXYYYZZZ"); }

    // Closes every shared query (before the connection is closed or reopened).
    void closeAll();
    // The list carries pointers, not copies, so they must not be used once the module is
    // destroyed.
    QList<Query*> all();
    Query* byName(const QString& name);

    // Members are built in declaration order and destroyed in reverse: the connection exists
    // before the first query is built and outlasts the last one. Declaring it below them would
    // reverse both.
    Connection mainADOC;

    Query ADOQ_change;
    Query ADODS_list;
    Query ADOQ_findgzqx;
    Query ADODS_gzqx;
    Query ADOQ_findsamery;
    Query ADODS_gzry;
    Query ADOQ_czqx;
    Query ADODS_xtcs;
    Query ADODS_hllbxx;
    Query ADOQ_hllbxx;
    Query ADODS_tsfyxx;
    Query ADOQ_tsfyxx;
    Query ADODS_brcf;
    Query ADODS_bm;
    Query ADODS_jclx;
    Query ADODS_mjqd;
    Query ADODS_mz;
    Query ADODS_szqk;
    Query ADODS_sglb;
    Query ADODS_ks;
    Query ADODS_xl;
    Query ADODS_ylbx;
    Query ADODS_khgx;
    Query ADODS_zzmm;
    Query ADODS_zyjb;
    Query ADODS_zxfs;
    Query ADODS_zxyx;
    Query ADODS_zlqk;
    Query ADODS_xbyq;
    Query ADODS_tsyq;
    Query ADODS_hgzt;
    Query ADODS_hgzy;
    Query ADODS_mainkhxx;
    Query ADODS_khxx;
    Query ADODS_listkhxx;
    Query ADOQ_khxxhth;
    Query ADODS_maxhth;
    Query ADOQ_khqs;
    Query ADODS_tmpkhqs;
    Query ADOQ_mainsgcx;
    Query ADOQ_mainkhjf;
    Query ADOQ_mainjcdj;
    Query ADOQ_maintsfw;
    Query ADOQ_mainkhhl;
    Query ADOQ_mainkhqs;
    Query ADOQ_maxjfdh;
    Query ADOQ_khjfmx;
    Query ADOQ_khjfhth;
    Query ADOQ_khjftj;
    Query ADOQ_khqftx;
    Query ADODS_tmpjfmx;
    Query ADOQ_khtsfw;
    Query ADODS_sxgcx;
    Query ADOQ_tsfw;
    Query ADOQ_khhlqk;
    Query ADOQ_khhlhth;
    Query ADODS_zxjd;
    Query ADODS_ygxx;
    Query ADODS_listygxx;
    Query ADOQ_ygbhxx;
    Query ADODS_yxygxx;
    Query ADODS_srtx;
    Query ADOQ_ygqj;
    Query ADOQ_ygjc;
    Query ADOQ_ygyzgz;
    Query ADOQ_hgsgqd;
    Query ADOQ_hgsgbhxx;
    Query ADOQ_zfgzmx;
    Query ADOQ_zfgzqd;
    Query ADODS_tmpgzmx;
    Query ADOQ_tsfwhgbh;
    Query ADOQ_ygjcygbh;
    Query ADOQ_yzgzygbh;
    Query ADOQ_lqgztj;
    Query ADODS_spxx;
    Query ADOQ_spbhxx;
    Query ADODS_xzsp;
    Query ADOQ_spjk;
    Query ADOQ_spck;
};
