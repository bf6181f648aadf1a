# Writes sample.xls, the .xls twin of the sheet the import tests write as .xlsx and .csv
# (python3-xlwt). Run from this folder: /usr/bin/python3 make_sample_xls.py
import datetime
import xlwt

rows = [
    ["状态", "编号", "姓名", "性别", "出生日期", "联系电话", "身份证号", "婚姻状况", "入职日期", "部门", "专业", "学历"],
    ["待岗", 1001, "张桂兰", "女", datetime.date(1975, 3, 8), 13800138000, "110101197503081234", "已婚",
     datetime.date(2020, 5, 1), "护理部", "月嫂", "初中"],
    ["待岗", "a002", "李秀英", "女", None, 13912345678, "", "未婚", None, "家政部", "育婴", "高中", "不导入"],
    ["上工", 1003, "王芳", "女", datetime.date(1980, 2, 29), "", "", "离异", datetime.date(2021, 12, 31), "护理部",
     2.5, "大专"],
]
book = xlwt.Workbook(encoding="utf-8")
other = book.add_sheet("说明")
other.write(0, 0, "不是导入的表")
sheet = book.add_sheet("Sheet1")
date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
for r, row in enumerate(rows):
    for c, v in enumerate(row):
        if v is None:
            continue
        if isinstance(v, datetime.date):
            sheet.write(r, c, v, date_style)
        else:
            sheet.write(r, c, v)
book.save("sample.xls")
